#pragma once

#include <QString>

namespace kitvane {

struct FileState;

// A read lease on a file (fcntl F_SETLEASE): taken only while no process has the file open for
// writing, and broken the moment one opens it for writing or cuts it short. A move that copies
// a file holds one from the copy's start until the original is gone, so that a file another
// program is still writing is never moved away from under it.
//
// A process that opens the leased file for writing waits until the lease is let go (at most
// /proc/sys/fs/lease-break-time seconds): whoever finds it broken lets it go at once. The
// system's signal of a broken lease is never sent: the lease is looked at instead (held()).
//
// Only the file's owner (or a process with CAP_LEASE) may take a lease, and not every file
// system has them: error() then says why none was taken.
class ReadLease {
public:
    ReadLease() = default;
    ~ReadLease();
    ReadLease(ReadLease&& other) noexcept;
    ReadLease& operator=(ReadLease&& other) noexcept;
    ReadLease(const ReadLease&) = delete;
    ReadLease& operator=(const ReadLease&) = delete;

    // Takes a read lease on the regular file at `path` (links followed).
    static ReadLease take(const QString& path);
    // No lease, for the reason `error` (what a file system without leases would say).
    static ReadLease refused(int error);

    // 0 when the lease was taken; EAGAIN when another process has the file open for writing;
    // any other errno when no lease can be had on this file here (EACCES: another user's file;
    // EINVAL: a file system or system without leases; ENOENT: no file).
    int error() const { return error_; }
    // Whether the lease is still held: taken, and nobody has opened the file for writing since.
    bool held() const;
    // Whether the lease was taken on the very file `state` describes (the same device and inode).
    bool on(const FileState& state) const;
    // Lets the lease go (a writer waiting for it goes on at once) and closes the file.
    void release();

private:
    int fd_ = -1;
    int error_ = 0;
};

// Whether the file `state` describes was written to (or changed) within the last `seconds`,
// as another program still writing it would have done.
bool written_lately(const FileState& state, int seconds);

}  // namespace kitvane
