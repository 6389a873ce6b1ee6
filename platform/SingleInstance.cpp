#include "platform/SingleInstance.h"

#include "BuildConfig.h"
#include "platform/Console.h"
#include "platform/ExclusiveFileLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <unistd.h>

namespace platform {

namespace {

const QByteArray reopenMessage = QByteArrayLiteral("reopen\n");
const int connectTimeoutMs = 1000;
const int lockTimeoutMs = 5000;

} // namespace

QString SingleInstance::defaultName()
{
    // What must not be shared is the store, so one instance per data folder
    // (and per user): a run with another data folder is another instance.
    const QByteArray dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(dataFolder, QCryptographicHash::Sha256).toHex().left(12);
    return QString::fromUtf8(BuildConfig::applicationId) + QLatin1Char('-') + QString::number(::getuid()) +
           QLatin1Char('-') + QString::fromLatin1(digest);
}

SingleInstance::SingleInstance(const QString &name, QObject *parent) : QObject(parent), m_name(name) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryBecomePrimary()
{
    // Two launches at the same moment must not both find no one listening and
    // both take over the socket, so the check and the take-over are one step.
    ExclusiveFileLock lock(QDir::tempPath() + QLatin1Char('/') + m_name + QStringLiteral(".lock"));
    if (!lock.tryLock(lockTimeoutMs))
        consoleLog(QStringLiteral("SingleInstance: could not lock ") + lock.fileName());

    if (askRunningInstanceToReopen())
        return false;

    // Nobody answered: a socket left by a crashed instance would make listen()
    // fail, so it goes first.
    QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        consoleLog(QStringLiteral("SingleInstance: cannot listen on ") + m_name + QStringLiteral(": ") +
                   m_server->errorString());
        return true;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

bool SingleInstance::askRunningInstanceToReopen()
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    socket.write(reopenMessage);
    socket.waitForBytesWritten(connectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto readMessages = [this, socket] {
            while (socket->canReadLine()) {
                if (socket->readLine() == reopenMessage)
                    emit reopenRequested();
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, readMessages);
        // The message may have arrived before the connection was taken.
        readMessages();
    }
}

} // namespace platform
