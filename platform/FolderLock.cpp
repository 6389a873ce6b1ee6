#include "platform/FolderLock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

FolderLock::FolderLock(const QString &path) : m_path(path) {}

FolderLock::~FolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FolderLock::Result FolderLock::tryLock()
{
    if (m_fd >= 0)
        return Locked;
    // Read access is all flock needs. A link to a folder is followed, as the
    // store follows it, so every launch meets the same folder's lock.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return failure(error == ENOENT || error == ENOTDIR ? NoFolder : Failed, error);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return failure(error == EWOULDBLOCK ? Busy : Failed, error);
    }
    m_fd = fd;
    m_error.clear();
    return Locked;
}

void FolderLock::unlock()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

FolderLock::Result FolderLock::failure(Result result, int error)
{
    m_error = qt_error_string(error);
    return result;
}

} // namespace platform
