#include "platform/replacement_file.h"

#include "platform/durable_file.h"
#include "platform/path_bytes.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kitvane {

namespace {

const QString kPrefix = QStringLiteral(".kitvane-save-");
constexpr int kSuffixLength = 6;
constexpr int kNameTries = 64;
constexpr int kLinkDepth = 40;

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

QString random_suffix() {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix;
    for (int i = 0; i < kSuffixLength; ++i)
        suffix += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars) - 1)]);
    return suffix;
}

}  // namespace

ReplacementFile::~ReplacementFile() { discard(); }

bool ReplacementFile::is_replacement_name(QStringView name) {
    return name.size() == kPrefix.size() + kSuffixLength && name.startsWith(kPrefix);
}

int ReplacementFile::open(const QString& path) {
    discard();
    if (path.isEmpty())
        return ENOENT;
    const QByteArray target_bytes = final_target(path_bytes(QFileInfo(path).absoluteFilePath()));
    mode_t mode = 0666;  // less the process's umask
    struct stat existing {};
    if (::stat(target_bytes.constData(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            return EISDIR;
        if (::access(target_bytes.constData(), W_OK) != 0)
            return errno;
        mode = existing.st_mode & 07777;
    } else if (errno != ENOENT) {
        return errno;
    }
    const QByteArray folder = target_bytes.left(target_bytes.lastIndexOf('/') + 1);
    for (int i = 0; i < kNameTries; ++i) {
        const QByteArray temp = folder + (kPrefix + random_suffix()).toLatin1();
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

int ReplacementFile::commit() {
    if (fd_ < 0)
        return EBADF;
    // A full disk may show only here, when the written pages go to the disk.
    int error = sync_to_disk(fd_);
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

}  // namespace kitvane
