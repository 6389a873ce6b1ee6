#include "support/FileSystemFaults.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

// These definitions take the C library's place: the executable comes first
// when the dynamic linker looks a name up, for Qt's calls as well as ours.
// The real functions are the next ones of the same name.

namespace {

constexpr int noCall = -1;
std::atomic<int> failingCall{noCall};
std::atomic<int> failingError{0};

bool fails(FileSystemFaults::Call call)
{
    if (failingCall.load() != call)
        return false;
    errno = failingError.load();
    return true;
}

template <typename Function> Function *real(Function *, const char *name)
{
    return reinterpret_cast<Function *>(dlsym(RTLD_NEXT, name));
}

} // namespace

FileSystemFaults::FileSystemFaults(Call call, int error)
{
    failingError = error;
    failingCall = call;
}

FileSystemFaults::~FileSystemFaults()
{
    failingCall = noCall;
}

extern "C" int fdatasync(int fd)
{
    static const auto next = real(&fdatasync, "fdatasync");
    if (failingCall.load() == FileSystemFaults::KillAtFlush)
        ::raise(SIGKILL);
    return fails(FileSystemFaults::FlushData) ? -1 : next(fd);
}

extern "C" int fsync(int fd)
{
    static const auto next = real(&fsync, "fsync");
    return fails(FileSystemFaults::SyncFolder) ? -1 : next(fd);
}

extern "C" int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags) noexcept
{
    static const auto next = real(&linkat, "linkat");
    struct stat taken;
    if (fstatat(toFolder, to, &taken, AT_SYMLINK_NOFOLLOW) != 0 && fails(FileSystemFaults::NewName))
        return -1;
    return next(fromFolder, from, toFolder, to, flags);
}

extern "C" int link(const char *from, const char *to) noexcept
{
    return linkat(AT_FDCWD, from, AT_FDCWD, to, 0);
}

extern "C" int rename(const char *from, const char *to) noexcept
{
    static const auto next = real(&rename, "rename");
    return fails(FileSystemFaults::NewName) ? -1 : next(from, to);
}
