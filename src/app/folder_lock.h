#pragma once

#include <QString>

namespace kitvane {

// A lock on a file, held by the system for this process: one process at a time holds it, and it
// is let go when the process ends however it ends (quit, killed, crashed), so none is ever left
// behind. Taking it writes nothing that must reach the disk before the program can go on (a lock
// file that had to be synced cost a start tens of milliseconds on a busy disk). The file stays
// when the lock goes: removing it could let two processes hold locks on two files of one name.
class FolderLock {
public:
    enum class Result {
        Taken,          // this process holds it now
        HeldElsewhere,  // another process holds it
        Unavailable,    // the file cannot be made or locked there (a read-only or missing folder)
    };

    explicit FolderLock(QString path);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock without waiting; taken again by the holder, it stays taken.
    Result try_lock();
    bool held() const { return fd_ >= 0; }

private:
    QString path_;
    int fd_ = -1;
};

}  // namespace kitvane
