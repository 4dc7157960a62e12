/*
 * Holds an flock on an open descriptor: fd_ is -1 until try_lock succeeds, then keeps the lock
 * until the destructor closes it.
 */
#include "app/folder_lock.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <utility>

namespace kitvane {

FolderLock::FolderLock(QString path) : path_(std::move(path)) {}

FolderLock::~FolderLock() {
    if (fd_ >= 0)
        ::close(fd_);  // lets the lock go
}

FolderLock::Result FolderLock::try_lock() {
    if (fd_ >= 0)
        return Result::Taken;
    const QByteArray name = QFile::encodeName(path_);
    // O_CLOEXEC matters because a started program inheriting the descriptor would keep the lock
    // alive after this process ends. With O_NOFOLLOW a symbolic link at the path gives
    // Unavailable.
    int fd = -1;
    do
        fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return Result::Unavailable;
    int locked = -1;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Read before close(), which may change errno.
        const bool held_elsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        return held_elsewhere ? Result::HeldElsewhere : Result::Unavailable;
    }
    fd_ = fd;
    // Which process holds it, for whoever looks; nothing depends on it, so it is not synced.
    const QByteArray holder = QByteArray::number(qint64(::getpid())) + "\nkitvane\n";
    // Emptied first, so a shorter process id leaves no tail of a longer one.
    if (::ftruncate(fd_, 0) == 0)
        (void)!::pwrite(fd_, holder.constData(), std::size_t(holder.size()), 0);
    return Result::Taken;
}

}  // namespace kitvane
