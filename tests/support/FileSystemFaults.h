#pragma once

// While it lives, one kind of this process's file system calls fails with
// `error`, as a failing disk or a full quota would make it fail; every other
// call goes through to the C library. The calls are replaced for the whole
// process (Qt's own calls too), so only the test that injects faults links
// this in.
class FileSystemFaults
{
public:
    enum Call {
        // fdatasync(): a file's data cannot be flushed.
        FlushData,
        // fdatasync(): the process is killed (SIGKILL) as it flushes a
        // file's data, as a kill or a power cut ends a save half way.
        KillAtFlush,
        // fsync(): used on folders, so a rename cannot be made durable.
        SyncFolder,
        // link() and rename(): a file cannot be given a name. A link to a
        // name that is taken fails as it really would (EEXIST), since the
        // name is looked up first.
        NewName,
    };

    FileSystemFaults(Call call, int error = 0);
    ~FileSystemFaults();
    FileSystemFaults(const FileSystemFaults &) = delete;
    FileSystemFaults &operator=(const FileSystemFaults &) = delete;
};
