#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Keeps a view hidden while an opaque cover laid over it is shown, and shows
// it again when the cover goes. The covered view never appears in a picture
// while the cover is up, so hiding it only spares polishing, laying out and
// measuring its text for nothing (the report under the "no report" box, at
// launch among other times).
class HiddenUnderCover : public QObject
{
public:
    HiddenUnderCover(QWidget *cover, QWidget *covered);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_covered;
};
