#pragma once

#include <QString>

namespace platform {

// A lock between processes on a folder, held until the object ends. It is
// taken on the folder itself, through a descriptor of its own, so nothing
// that stands at a name inside the folder (a link, a pipe, another folder)
// can take its place or keep it from being taken. The kernel drops it when a
// holder dies, so a crashed process never leaves it taken. Nothing is
// written or synced to disk: taking it costs no disk flush.
class FolderLock
{
public:
    enum Result {
        Locked,   // this object holds the lock
        Busy,     // another holder has it
        NoFolder, // nothing, or no folder, is at the path
        Failed    // the folder is there and cannot be locked
    };

    explicit FolderLock(const QString &path);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // Takes the lock if no one holds it; never waits.
    Result tryLock();
    // Lets the lock go, for a launch that leaves the folder to another owner.
    void unlock();
    // The system's reason why the last attempt did not lock.
    QString errorString() const { return m_error; }
    QString path() const { return m_path; }

private:
    Result failure(Result result, int error);

    QString m_path;
    int m_fd = -1;
    QString m_error;
};

} // namespace platform
