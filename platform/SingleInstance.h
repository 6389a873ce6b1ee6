#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace platform {

// Keeps the application to one running instance per user, so that only one
// process ever writes the store. The first instance listens on a local
// socket; a later one finds it there, asks it to "reopen" (bring its main
// window back) and should then exit.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // The socket name for this application, the current user and the data
    // folder that holds the store.
    static QString defaultName();

    explicit SingleInstance(const QString &name = defaultName(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the running instance (also when the
    // socket cannot be set up, so the application still starts); false when
    // another instance runs and has been asked to reopen.
    bool tryBecomePrimary();

signals:
    // A later launch asked the running instance to show itself.
    void reopenRequested();

private:
    bool askRunningInstanceToReopen();
    void acceptConnections();

    QString m_name;
    QLocalServer *m_server = nullptr;
};

} // namespace platform
