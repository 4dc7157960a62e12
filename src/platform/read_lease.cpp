#include "platform/read_lease.h"

#include "platform/file_system.h"
#include "platform/path_bytes.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kitvane {

ReadLease::~ReadLease() { release(); }

ReadLease::ReadLease(ReadLease&& other) noexcept : fd_(other.fd_), error_(other.error_) { other.fd_ = -1; }

ReadLease& ReadLease::operator=(ReadLease&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        error_ = other.error_;
        other.fd_ = -1;
    }
    return *this;
}

ReadLease ReadLease::refused(int error) {
    ReadLease lease;
    lease.error_ = error;
    return lease;
}

ReadLease ReadLease::take(const QString& path) {
    // A lease is held by an open file read-only. O_NONBLOCK: a write lease another process
    // holds on it turns the open away (EWOULDBLOCK) rather than waiting for it to be let go.
    const int fd = ::open(path_bytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refused(errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISREG(info.st_mode) ? errno : EINVAL;  // leases are for regular files
        ::close(fd);
        return refused(error);
    }
    // A broken lease signals its holder with SIGIO, which ends a program that does not expect
    // it. Taking the lease makes this process the file's owner for signals; the owner is
    // cleared right after, so that no signal is sent at all, and until then the signal is
    // SIGURG, which the system drops unless the program asked for it.
    if (::fcntl(fd, F_SETSIG, SIGURG) != 0 || ::fcntl(fd, F_SETLEASE, F_RDLCK) != 0) {
        const int error = errno;
        ::close(fd);
        return refused(error);
    }
    (void)::fcntl(fd, F_SETOWN, 0);
    ReadLease lease;
    lease.fd_ = fd;
    return lease;
}

bool ReadLease::held() const { return fd_ >= 0 && ::fcntl(fd_, F_GETLEASE) == F_RDLCK; }

bool ReadLease::on(const FileState& state) const {
    struct stat info {};
    return fd_ >= 0 && state.exists && ::fstat(fd_, &info) == 0 && quint64(info.st_dev) == state.device &&
           quint64(info.st_ino) == state.inode;
}

void ReadLease::release() {
    if (fd_ < 0)
        return;
    (void)::fcntl(fd_, F_SETLEASE, F_UNLCK);
    ::close(fd_);
    fd_ = -1;
}

bool written_lately(const FileState& state, int seconds) {
    struct timespec now {};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0)
        return true;  // no clock to tell by: taken as lately
    const qint64 now_ns = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    const qint64 span = qint64(seconds) * 1000000000;
    // A time a little ahead of the clock (another machine's, on a network folder) counts too.
    return state.modified_ns > now_ns - span && state.modified_ns < now_ns + span;
}

}  // namespace kitvane
