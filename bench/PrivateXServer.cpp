/*
 * Starts Xvfb on a display number the server chooses itself, which it writes through a pipe named
 * by -displayfd. start must succeed before display gives ":N"; the destructor stops the server if
 * it is still running.
 */
#include "PrivateXServer.h"

#include <QStandardPaths>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace Bench {

namespace {

// Reads the display number Xvfb writes to the pipe once it accepts clients.
QString readDisplayNumber(int fd, int timeoutMs)
{
    QByteArray number;
    pollfd waiting{fd, POLLIN, 0};
    // One byte at a time until Xvfb's closing newline; a poll timeout, error or closed pipe ends
    // the read with whatever came so far.
    while (!number.endsWith('\n') && ::poll(&waiting, 1, timeoutMs) > 0) {
        char byte = 0;
        if (::read(fd, &byte, 1) != 1)
            break;
        number += byte;
    }
    return QString::fromLatin1(number.trimmed());
}

} // namespace

PrivateXServer::~PrivateXServer()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    // Terminate first; kill only if Xvfb has not exited within five seconds.
    if (!m_server.waitForFinished(5000))
        m_server.kill();
    m_server.waitForFinished(1000);
}

bool PrivateXServer::start()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return false;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return false;
    // The write end stays open across exec in the server only.
    const int writeEnd = pipeFds[1];
    ::fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
    // Clearing close-on-exec in the forked child alone lets Xvfb inherit the write end; closing
    // the parent's copy afterwards lets a dead server show as end of file.
    m_server.setChildProcessModifier([writeEnd] { ::fcntl(writeEnd, F_SETFD, 0); });
    m_server.setStandardOutputFile(QProcess::nullDevice());
    m_server.setStandardErrorFile(QProcess::nullDevice());
    m_server.start(xvfb, {QStringLiteral("-displayfd"), QString::number(writeEnd), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("1600x1000x24")});
    ::close(writeEnd);
    const QString number = m_server.waitForStarted(5000) ? readDisplayNumber(pipeFds[0], 10000) : QString();
    ::close(pipeFds[0]);
    if (number.isEmpty())
        return false;
    m_display = QLatin1Char(':') + number;
    return true;
}

} // namespace Bench
