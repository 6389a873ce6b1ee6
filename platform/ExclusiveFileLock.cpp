#include "platform/ExclusiveFileLock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

ExclusiveFileLock::ExclusiveFileLock(const QString &path) : m_path(path) {}

ExclusiveFileLock::~ExclusiveFileLock()
{
    release();
}

bool ExclusiveFileLock::tryLock()
{
    if (m_fd >= 0)
        return true;
    Attempt attempt = lockOnce();
    // A replaced file was let go a moment ago: its successor is tried at once.
    while (attempt == Attempt::Replaced)
        attempt = lockOnce();
    m_heldElsewhere = attempt == Attempt::Busy;
    return attempt == Attempt::Locked;
}

ExclusiveFileLock::Attempt ExclusiveFileLock::lockOnce()
{
    const QByteArray path = QFile::encodeName(m_path);
    // Read access is all flock needs. Not following a link and not waiting
    // for a writer keep a strange thing at the path from taking us along.
    const int fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        return Attempt::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Attempt::Busy : Attempt::Failed;
    }
    // The holder before us removes the file as it lets go: a lock won on a
    // file that is no longer at the path excludes nobody, so start again.
    struct stat held, named;
    if (::fstat(fd, &held) != 0 || ::stat(path.constData(), &named) != 0 || held.st_ino != named.st_ino ||
        held.st_dev != named.st_dev) {
        ::close(fd);
        return Attempt::Replaced;
    }
    m_fd = fd;
    return Attempt::Locked;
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
