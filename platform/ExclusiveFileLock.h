#pragma once

#include <QString>

namespace platform {

// A lock between processes on a file, held until the object ends. The kernel
// drops it when a holder dies, so a crashed process never leaves it taken.
// Nothing is written or synced to disk: taking it costs no disk flush.
class ExclusiveFileLock
{
public:
    explicit ExclusiveFileLock(const QString &path);
    ~ExclusiveFileLock();
    ExclusiveFileLock(const ExclusiveFileLock &) = delete;
    ExclusiveFileLock &operator=(const ExclusiveFileLock &) = delete;

    // Takes the lock if no one holds it; never waits.
    bool tryLock();
    // After a failed tryLock: true when another holder has the lock, false
    // when the file could not be opened or locked at all.
    bool heldElsewhere() const { return m_heldElsewhere; }
    QString fileName() const { return m_path; }

private:
    enum class Attempt { Locked, Busy, Replaced, Failed };
    Attempt lockOnce();
    void release();

    QString m_path;
    int m_fd = -1;
    bool m_heldElsewhere = false;
};

} // namespace platform
