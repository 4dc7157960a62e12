#include "platform/replacement_file.h"

#include "platform/durable_file.h"
#include "platform/path_bytes.h"
#include "platform/temporary_files.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kitvane {

namespace {

constexpr int kNameTries = 64;
constexpr int kLinkDepth = 40;
constexpr qsizetype kCompareChunk = 1 << 20;

// The file a link at `path` finally names (itself where it is no link), by the exact bytes of
// its name.
QByteArray final_target(const QByteArray& path) {
    QByteArray target = path;
    for (int depth = 0; depth < kLinkDepth; ++depth) {
        struct stat info {};
        if (::lstat(target.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return target;
        char buffer[4096];
        const ssize_t length = ::readlink(target.constData(), buffer, sizeof buffer);
        if (length < 0 || std::size_t(length) >= sizeof buffer)
            return path;
        QByteArray link(buffer, length);
        if (!link.startsWith('/'))
            link.prepend(target.left(target.lastIndexOf('/') + 1));
        target = link;
    }
    return path;
}

// Whether this process may do what `mode` asks at `path`, by the ids and rights that opening
// the file would use; errno says why not.
bool may_write(const QByteArray& path, int mode) {
    return ::faccessat(AT_FDCWD, path.constData(), mode, AT_EACCESS) == 0;
}

}  // namespace

ReplacementFile::~ReplacementFile() { discard(); }

int ReplacementFile::open(const QString& path) {
    discard();
    if (path.isEmpty())
        return ENOENT;
    if (longer_than_any_path(path))
        return ENAMETOOLONG;
    const QByteArray target_bytes = final_target(path_bytes(QFileInfo(path).absoluteFilePath()));
    mode_t mode = 0666;  // less the process's umask
    struct stat existing {};
    if (::stat(target_bytes.constData(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            return EISDIR;
        if (!may_write(target_bytes, W_OK))
            return errno;
        mode = existing.st_mode & 07777;
    } else if (errno != ENOENT) {
        return errno;
    }
    const QByteArray folder = target_bytes.left(target_bytes.lastIndexOf('/') + 1);
    // What an earlier save into this folder, killed half way, left behind goes first.
    remove_stale_temporaries_once(folder);
    for (int i = 0; i < kNameTries; ++i) {
        const QByteArray temp = folder + save_temporary_name();
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            if (mode != 0666)
                (void)::fchmod(fd, mode);  // the umask must not narrow an existing file's rights
            fd_ = fd;
            temp_ = temp;
            target_ = target_bytes;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

int ReplacementFile::write(QByteArrayView bytes) { return fd_ < 0 ? EBADF : write_all(fd_, bytes); }

int ReplacementFile::commit(Durable durable) {
    if (fd_ < 0)
        return EBADF;
    // A full disk may show only here, when the written pages go to the disk.
    int error = durable == Durable::Now ? sync_to_disk(fd_) : 0;
    if (::close(fd_) != 0 && error == 0)
        error = errno;
    fd_ = -1;
    if (error == 0 && ::rename(temp_.constData(), target_.constData()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temp_.constData());
    temp_.clear();
    target_.clear();
    return error;
}

void ReplacementFile::discard() {
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temp_.constData());
    temp_.clear();
    target_.clear();
}

SameContents::SameContents(const QString& path) {
    if (path.isEmpty() || longer_than_any_path(path))
        return;
    const QByteArray target = final_target(path_bytes(QFileInfo(path).absoluteFilePath()));
    const QByteArray folder = target.left(target.lastIndexOf('/') + 1);
    // A replacement is made in the folder and renamed over the target.
    if (!may_write(folder, W_OK | X_OK) || !may_write(target, W_OK))
        return;
    fd_ = ::open(target.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd_ >= 0 && ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode))
        same_ = true;
}

SameContents::~SameContents() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool SameContents::take(QByteArrayView piece) {
    while (same_ && !piece.isEmpty()) {
        chunk_.resize(std::min(piece.size(), kCompareChunk));
        const ssize_t got = ::read(fd_, chunk_.data(), std::size_t(chunk_.size()));
        if (got < 0 && errno == EINTR)
            continue;
        same_ = got > 0 && std::memcmp(chunk_.constData(), piece.data(), std::size_t(got)) == 0;
        piece = piece.sliced(same_ ? got : 0);
    }
    return same_;
}

bool SameContents::holds_all() {
    char more = 0;
    ssize_t got = 0;
    while (same_ && (got = ::read(fd_, &more, 1)) < 0 && errno == EINTR) {
    }
    return same_ && got == 0;
}

}  // namespace kitvane
