#include "platform/file_system.h"

#include "platform/durable_file.h"

#include "platform/path_bytes.h"
#include "platform/trash.h"

#include <QDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kitvane {

namespace {

constexpr std::size_t kCopyChunk = 1024 * 1024;

// Closes a descriptor once; keeps the first error.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

int copy_contents(int from, int to) {
    std::unique_ptr<char[]> buffer(new char[kCopyChunk]);
    for (;;) {
        const ssize_t got = ::read(from, buffer.get(), kCopyChunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return 0;
        if (const int error = write_all(to, QByteArrayView(buffer.get(), got)); error != 0)
            return error;
    }
}

}  // namespace

int SystemFileSystem::rename(const QString& from, const QString& to) {
    if (::rename(path_bytes(from).constData(), path_bytes(to).constData()) == 0)
        return 0;
    return errno;
}

int SystemFileSystem::copy(const QString& from, const QString& to) {
    const QByteArray target = path_bytes(to);
    // Never blocks: a pipe opens at once here and is turned away below.
    Descriptor in(::open(path_bytes(from).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!in.valid())
        return errno;
    struct stat info {};
    if (::fstat(in.get(), &info) != 0)
        return errno;
    if (!S_ISREG(info.st_mode))
        return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    Descriptor out(::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777));
    if (!out.valid())
        return errno;
    int error = copy_contents(in.get(), out.get());
    if (error == 0 && ::fsync(out.get()) != 0)
        error = errno;
    if (const int closed = out.close(); error == 0)
        error = closed;
    if (error != 0)
        ::unlink(target.constData());
    return error;
}

int SystemFileSystem::remove(const QString& path) {
    if (::unlink(path_bytes(path).constData()) == 0)
        return 0;
    return errno;
}

int SystemFileSystem::move_to_trash(const QString& path) { return move_into_trash(path_bytes(path)); }

int SystemFileSystem::sync_folder(const QString& folder) {
    Descriptor dir(::open(path_bytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid())
        return errno;
    if (::fsync(dir.get()) != 0)
        return errno;
    return dir.close();
}

FileState state_of(const QString& path) {
    if (longer_than_any_path(path))
        return {};
    struct stat info {};
    if (::stat(path_bytes(path).constData(), &info) != 0)
        return {};
    return {true, S_ISDIR(info.st_mode), S_ISREG(info.st_mode), quint64(info.st_dev), quint64(info.st_ino)};
}

bool is_trash_place(const QString& path_in_trash) {
    if (path_in_trash.isEmpty() || !QDir::isAbsolutePath(path_in_trash))
        return false;
    const QStringList parts = QDir::cleanPath(path_in_trash).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // .../<trash>/files/<name>
    if (parts.size() < 3 || parts.at(parts.size() - 2) != QLatin1String("files"))
        return false;
    const QString& trash = parts.at(parts.size() - 3);
    if (trash == QLatin1String("Trash"))
        return true;  // the home trash, $XDG_DATA_HOME/Trash
    if (trash.startsWith(QLatin1String(".Trash-")))
        return trash.size() > 7;  // $topdir/.Trash-$uid
    // $topdir/.Trash/$uid
    return parts.size() >= 4 && parts.at(parts.size() - 4) == QLatin1String(".Trash") && !trash.isEmpty();
}

}  // namespace kitvane
