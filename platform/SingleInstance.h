#pragma once

#include "platform/FolderLock.h"

#include <QObject>
#include <QString>

class QLocalServer;

namespace platform {

// Keeps the store to one owner. The running instance holds a lock on the
// store's folder for its whole life, so every launch with the same store
// meets it, whatever else happens. The local socket only carries the
// "reopen" message of a later launch (bring the main window back); it lives
// in the user's private runtime folder and talks only to the same user.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum Launch {
        Primary,        // this process now owns the store
        HandedOver,     // the running instance was asked to reopen
        AlreadyRunning, // another instance owns the store and cannot be reached
        Unlockable      // the store's folder cannot be locked, so nobody may open the store
    };
    Q_ENUM(Launch)

    // Guards storeFolder (made when missing); the socket goes in socketFolder,
    // which is used only while it is the user's own and closed to others.
    SingleInstance(const QString &storeFolder, const QString &socketFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The user's private runtime folder, or empty when there is none.
    static QString runtimeFolder();

    // Takes the lock, or else hands over to the instance that holds it. Only
    // a Primary launch may open the store.
    Launch launch();

    QString storeFolder() const { return m_storeFolder; }
    // The system's reason why the store's folder could not be locked.
    QString lockError() const { return m_lock.errorString(); }
    QString socketFileName() const { return m_socketFile; }

signals:
    // A later launch asked the running instance to show itself.
    void reopenRequested();

private:
    Launch afterLocking(FolderLock::Result result);
    bool socketFolderIsPrivate() const;
    void listen();
    bool askRunningInstanceToReopen();
    void acceptConnections();

    QString m_storeFolder;
    QString m_socketFolder;
    QString m_socketFile;
    FolderLock m_lock;
    QLocalServer *m_server = nullptr;
};

} // namespace platform
