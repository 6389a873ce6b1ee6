#include "platform/SingleInstance.h"

#include "BuildConfig.h"
#include "platform/ActivationToken.h"
#include "platform/Console.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

const QByteArray reopenMessage = QByteArrayLiteral("reopen\n");
const QByteArray reopenedAnswer = QByteArrayLiteral("reopened\n");
// Sent before "reopen" when the launch has an activation token or an X11
// startup identifier. An instance of an older version skips the lines it
// does not know, and still comes forward.
const QByteArray tokenPrefix = QByteArrayLiteral("activation-token ");
const QByteArray startupIdPrefix = QByteArrayLiteral("startup-id ");
// How long a later launch waits for the running instance to bring its window
// forward: longer than a busy instance's pauses (a save, a long report laid
// out), short enough that the user who launched is told something soon.
const int answerWaitMs = 5000;
// How often the lock is tried while its holder is ending.
const unsigned long lockRetryMs = 20;

// One socket per store: a run with another data folder is another instance.
QString socketName(const QString &storeFolder)
{
    const QByteArray digest = QCryptographicHash::hash(storeFolder.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QString::fromUtf8(BuildConfig::applicationId) + QLatin1Char('-') + QString::fromLatin1(digest.left(12));
}

// A socket's other end belongs to another user (or root) when the kernel says
// so; what it sends or answers is then not ours to act on.
bool peerIsThisUser(qintptr descriptor)
{
    ucred peer{};
    socklen_t size = sizeof(peer);
    return ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

int remainingMs(const QDeadlineTimer &deadline)
{
    return int(deadline.remainingTime());
}

// The token of a line that starts with `prefix` ("activation-token ",
// "startup-id "), when it is usable; empty otherwise.
QByteArray tokenOf(const QByteArray &line, const QByteArray &prefix)
{
    return line.endsWith('\n') ? ActivationToken::usable(line.mid(prefix.size()).chopped(1)) : QByteArray();
}

} // namespace

SingleInstance::SingleInstance(const QString &storeFolder, const QString &socketFolder, QObject *parent)
    : QObject(parent), m_storeFolder(storeFolder), m_socketFolder(socketFolder),
      m_socketFile(socketFolder + QLatin1Char('/') + socketName(storeFolder)), m_lock(storeFolder)
{
}

SingleInstance::~SingleInstance()
{
    // The socket goes before the lock: closing it removes its file by name,
    // and once the lock is free that name may be the next owner's.
    delete m_server;
}

QString SingleInstance::runtimeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

SingleInstance::Launch SingleInstance::launch(const QByteArray &activationToken, const QByteArray &startupId)
{
    m_activationToken = ActivationToken::usable(activationToken);
    m_startupId = ActivationToken::usable(startupId);
    if (!m_storeFolder.isEmpty())
        QDir().mkpath(m_storeFolder);
    const FolderLock::Result first = m_lock.tryLock();
    if (first != FolderLock::Busy)
        return afterLocking(first);
    const QDeadlineTimer deadline(answerWaitMs);
    const Reply reply = askRunningInstanceToReopen(deadline);
    if (reply == Reply::Confirmed)
        return HandedOver;
    // Without an answer the holder may have ended meanwhile (it was quitting),
    // and then the store is this launch's.
    const FolderLock::Result again = lockAgain(reply, deadline);
    if (again != FolderLock::Busy)
        return afterLocking(again);
    return reply == Reply::HungUp || reply == Reply::Silent ? NotAnswering : AlreadyRunning;
}

SingleInstance::Launch SingleInstance::afterLocking(FolderLock::Result result)
{
    if (result == FolderLock::Locked)
        return takeSocket();
    consoleLog(QStringLiteral("SingleInstance: cannot lock ") + m_storeFolder + QStringLiteral(": ") +
               m_lock.errorString());
    // Where no folder can be, no store can be either: building it meets the
    // same fault and tells the user. No socket is taken over, since ownership
    // was never settled. A folder that is there but cannot be locked could
    // still hold a store that another launch opens, so nobody may go on.
    return result == FolderLock::NoFolder ? Primary : Unlockable;
}

bool SingleInstance::socketFolderIsPrivate() const
{
    // Another user who can enter or write the folder could put a socket of
    // their own in our place, or remove ours.
    struct stat folder;
    return !m_socketFolder.isEmpty() && ::lstat(QFile::encodeName(m_socketFolder).constData(), &folder) == 0 &&
           S_ISDIR(folder.st_mode) && folder.st_uid == ::getuid() && (folder.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

SingleInstance::Launch SingleInstance::takeSocket()
{
    if (!socketFolderIsPrivate()) {
        consoleLog(QStringLiteral("SingleInstance: no private folder for the socket: ") + m_socketFolder);
        return Primary;
    }
    // The lock guards the folder now at the path, which need not be the one
    // a running instance locked: that one may have been moved or removed
    // while it runs. An instance that answers at the socket still owns the
    // store, whatever folder this launch locked.
    const QDeadlineTimer deadline(answerWaitMs);
    Reply reply = askRunningInstanceToReopen(deadline);
    // An instance that hangs up is ending, and its socket goes with it.
    while (reply == Reply::HungUp && !deadline.hasExpired()) {
        QThread::msleep(lockRetryMs);
        reply = askRunningInstanceToReopen(deadline);
    }
    if (reply == Reply::NobodyThere || reply == Reply::Stranger) {
        listen();
        return Primary;
    }
    m_lock.unlock();
    return reply == Reply::Confirmed ? HandedOver : NotAnswering;
}

void SingleInstance::listen()
{
    // Nobody of ours answers at the socket: it is a crashed instance's, and
    // listen() would fail on it.
    QLocalServer::removeServer(m_socketFile);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketFile)) {
        consoleLog(QStringLiteral("SingleInstance: cannot listen on ") + m_socketFile + QStringLiteral(": ") +
                   m_server->errorString());
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
}

SingleInstance::Reply SingleInstance::askRunningInstanceToReopen(const QDeadlineTimer &deadline)
{
    if (!socketFolderIsPrivate())
        return Reply::Unreachable;
    QLocalSocket socket;
    socket.connectToServer(m_socketFile);
    if (!socket.waitForConnected(remainingMs(deadline)))
        return afterFailedConnect(socket);
    if (!peerIsThisUser(socket.socketDescriptor()))
        return Reply::Stranger;
    if (!m_activationToken.isEmpty())
        socket.write(tokenPrefix + m_activationToken + '\n');
    if (!m_startupId.isEmpty())
        socket.write(startupIdPrefix + m_startupId + '\n');
    socket.write(reopenMessage);
    return awaitAnswer(socket, deadline);
}

SingleInstance::Reply SingleInstance::afterFailedConnect(const QLocalSocket &socket)
{
    // Only these two say that no process listens; any other failure (a full
    // queue of connections, a time-out) may hide a live instance.
    const QLocalSocket::LocalSocketError error = socket.error();
    return error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError
               ? Reply::NobodyThere
               : Reply::Unreachable;
}

SingleInstance::Reply SingleInstance::awaitAnswer(QLocalSocket &socket, const QDeadlineTimer &deadline)
{
    while (!socket.canReadLine()) {
        if (deadline.hasExpired())
            return Reply::Silent;
        if (!socket.waitForReadyRead(remainingMs(deadline)) && socket.state() != QLocalSocket::ConnectedState)
            return Reply::HungUp;
    }
    return socket.readLine(reopenedAnswer.size() + 1) == reopenedAnswer ? Reply::Confirmed : Reply::Silent;
}

FolderLock::Result SingleInstance::lockAgain(Reply reply, const QDeadlineTimer &deadline)
{
    FolderLock::Result result = m_lock.tryLock();
    // An instance that hangs up without answering is ending, and its lock
    // goes with it, though not always before its socket does.
    while (result == FolderLock::Busy && reply == Reply::HungUp && !deadline.hasExpired()) {
        QThread::msleep(lockRetryMs);
        result = m_lock.tryLock();
    }
    return result;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto tokens = std::make_shared<std::pair<QByteArray, QByteArray>>();
        auto readMessages = [this, socket, tokens] {
            while (socket->canReadLine()) {
                const QByteArray line = socket->readLine();
                if (line.startsWith(tokenPrefix))
                    tokens->first = tokenOf(line, tokenPrefix);
                if (line.startsWith(startupIdPrefix))
                    tokens->second = tokenOf(line, startupIdPrefix);
                if (line != reopenMessage)
                    continue;
                const auto [activationToken, startupId] = std::exchange(*tokens, {});
                emit reopenRequested(activationToken, startupId);
                // Every receiver has run, so the window is forward: what the
                // launch waits to hear.
                socket->write(reopenedAnswer);
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, readMessages);
        // The message may have arrived before the connection was taken.
        readMessages();
    }
}

} // namespace platform
