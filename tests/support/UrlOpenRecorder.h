#pragma once

#include <QObject>
#include <QUrl>

// Catches every address the program asks the desktop to open (file, http,
// https), so tests see it and no browser or viewer starts.
class UrlOpenRecorder : public QObject
{
    Q_OBJECT
public:
    UrlOpenRecorder();
    ~UrlOpenRecorder() override;

    const QUrl &lastOpened() const { return m_last; }

public slots:
    void open(const QUrl &url) { m_last = url; }

private:
    QUrl m_last;
};
