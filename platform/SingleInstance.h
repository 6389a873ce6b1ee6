#pragma once

#include "platform/FolderLock.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QDeadlineTimer;
class QLocalServer;
class QLocalSocket;

namespace platform {

// Keeps the store to one owner. The running instance holds a lock on the
// store's folder for its whole life, so every launch with the same store
// meets it, whatever else happens. The lock guards that folder, not its
// path: once the folder is moved or removed, a new one at the path is free,
// so a launch that gets the lock still asks at the socket, and an instance
// that answers there stays the owner. The local socket carries the "reopen"
// message of a later launch (bring the main window forward) and its answer;
// it lives in the user's private runtime folder and talks only to the same
// user.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum Launch {
        Primary,        // this process now owns the store
        HandedOver,     // the running instance has brought its window forward
        AlreadyRunning, // another instance owns the store and cannot be reached
        NotAnswering,   // another instance owns the store and did not answer in time
        Unlockable      // the store's folder cannot be locked, so nobody may open the store
    };
    Q_ENUM(Launch)

    // Guards storeFolder (made when missing); the socket goes in socketFolder,
    // which is used only while it is the user's own and closed to others.
    SingleInstance(const QString &storeFolder, const QString &socketFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The user's private runtime folder, or empty when there is none.
    static QString runtimeFolder();

    // Takes the lock, or else hands over to the instance that holds it and
    // waits a few seconds for its answer; the launcher's activation token
    // and X11 startup identifier, if any, go with the hand-over. Only a
    // Primary launch may open the store.
    Launch launch(const QByteArray &activationToken = {}, const QByteArray &startupId = {});

    QString storeFolder() const { return m_storeFolder; }
    // The system's reason why the store's folder could not be locked.
    QString lockError() const { return m_lock.errorString(); }
    QString socketFileName() const { return m_socketFile; }

signals:
    // A later launch asked the running instance to show itself, with its
    // launcher's activation token and startup identifier (each empty when it
    // had none or sent an unusable one). The launch hears back once every
    // receiver has returned, so a receiver brings the window forward before
    // it returns.
    void reopenRequested(const QByteArray &activationToken, const QByteArray &startupId);

private:
    enum class Reply {
        Confirmed,   // the running instance came forward
        NobodyThere, // no socket, or one nobody listens on: a crashed instance's
        Stranger,    // another user's process listens: not an instance of ours
        Unreachable, // no private folder, or the socket could not be reached
        HungUp,      // the instance closed without answering: it is ending
        Silent       // no answer in time
    };

    Launch afterLocking(FolderLock::Result result);
    Launch takeSocket();
    bool socketFolderIsPrivate() const;
    void listen();
    Reply askRunningInstanceToReopen(const QDeadlineTimer &deadline);
    static Reply afterFailedConnect(const QLocalSocket &socket);
    static Reply awaitAnswer(QLocalSocket &socket, const QDeadlineTimer &deadline);
    FolderLock::Result lockAgain(Reply reply, const QDeadlineTimer &deadline);
    void acceptConnections();

    QString m_storeFolder;
    QString m_socketFolder;
    QString m_socketFile;
    QByteArray m_activationToken;
    QByteArray m_startupId;
    FolderLock m_lock;
    QLocalServer *m_server = nullptr;
};

} // namespace platform
