#include "platform/ExclusiveFileLock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const int retryIntervalMs = 5;

} // namespace

ExclusiveFileLock::ExclusiveFileLock(const QString &path) : m_path(path) {}

ExclusiveFileLock::~ExclusiveFileLock()
{
    release();
}

bool ExclusiveFileLock::tryLock(int timeoutMs)
{
    if (m_fd >= 0)
        return true;
    QElapsedTimer waited;
    waited.start();
    while (!lockOnce()) {
        if (waited.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(retryIntervalMs);
    }
    return true;
}

bool ExclusiveFileLock::lockOnce()
{
    const QByteArray path = QFile::encodeName(m_path);
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // The holder before us removes the file as it lets go: a lock won on a
    // file that is no longer at the path excludes nobody, so start again.
    struct stat held, named;
    if (::fstat(fd, &held) != 0 || ::stat(path.constData(), &named) != 0 || held.st_ino != named.st_ino ||
        held.st_dev != named.st_dev) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void ExclusiveFileLock::release()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so no one can lock it between the two steps.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
}

} // namespace platform
