/*
 * Mounts a tmpfs of a chosen size so that tests can meet a full or a read-only disk. The
 * constructor checks for root, makes the folder and mounts, giving up at the first failure with
 * the words for it in reason_; mounted_ turns true only after the last step. The destructor and
 * make_read_only() go by that flag, while fill() writes below the folder without asking it.
 */
#include "support/small_disk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace kitvane::test {

namespace {

QString system_error(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Gives this process a mount table of its own, once; later mounts stay private to it.
void use_private_mounts() {
    static const bool done = [] {
        if (::unshare(CLONE_NEWNS) != 0)
            return false;
        // A new mount namespace copies how mounts spread from the old one, so everything from the
        // root down is made private; otherwise a tmpfs mounted here could also appear outside.
        return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }();
    (void)done;
}

}  // namespace

SmallDisk::SmallDisk(const QString& folder, long long bytes) : path_(folder) {
    if (::geteuid() != 0) {
        reason_ = QStringLiteral("mounting a small disk needs root");
        return;
    }
    if (!QDir().mkpath(path_)) {
        reason_ = QStringLiteral("cannot make the folder %1").arg(path_);
        return;
    }
    use_private_mounts();
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
        reason_ = QStringLiteral("cannot mount a tmpfs on %1: %2").arg(path_, system_error(errno));
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk() {
    // MNT_DETACH takes the disk out of the tree even while a file on it is still open.
    if (mounted_)
        ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
}

void SmallDisk::fill() const {
    const int fd = ::open(QFile::encodeName(path_ + QStringLiteral("/filler")).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    static const char block[4096] = {};
    while (::write(fd, block, sizeof block) > 0) {
    }
    // Whatever room is left is smaller than a block: take it byte by byte.
    while (::write(fd, block, 1) > 0) {
    }
    ::close(fd);
}

bool SmallDisk::make_read_only() {
    if (!mounted_)
        return false;
    // A remount sets the flags anew, so nosuid and nodev are given again.
    return ::mount(nullptr, QFile::encodeName(path_).constData(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                   nullptr) == 0;
}

}  // namespace kitvane::test
