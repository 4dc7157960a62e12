/*
 * Carries out renames, copies, deletions, links and flushes through direct system calls, and
 * answers questions about what a path names. Paths are turned into their exact bytes just before
 * each call, and failures come back as errno values. A copy runs from copy_file through
 * copy_contents to write_all, then compares FileState snapshots to see whether the source held
 * still; the same snapshots answer the path queries. Nothing is remembered between calls, so each
 * answer holds only for the moment it was taken.
 */
#include "platform/file_system.h"

#include "platform/durable_file.h"

#include "platform/path_bytes.h"
#include "platform/trash.h"

#include <QDir>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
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
    // Marks the descriptor as gone even when closing fails, so the destructor can't close a number
    // that may since belong to another file. Call it only while valid() holds.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Copies until the end of `from`; `copied` counts the bytes.
int copy_contents(int from, int to, qint64& copied, const CopyProgress& progress, const CopyWatch& watch) {
    // The memory starts uninitialised; only the `got` bytes that a read filled are passed on.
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
        copied += got;
        if (progress)
            progress(copied);
        // Asked only after the piece is written and counted, so a stop takes effect between pieces
        // of at most 1 MiB. An empty source never reaches this call.
        if (watch && !watch(copied))
            return ECANCELED;
    }
}

// One second and 5 nanoseconds give 1000000005, so two times compare as single numbers.
qint64 nanoseconds(const struct timespec& time) { return qint64(time.tv_sec) * 1000000000 + time.tv_nsec; }

FileState state_from(const struct stat& info) {
    FileState state;
    state.exists = true;
    state.is_dir = S_ISDIR(info.st_mode);
    state.is_regular = S_ISREG(info.st_mode);
    state.is_link = S_ISLNK(info.st_mode);
    state.device = quint64(info.st_dev);
    state.inode = quint64(info.st_ino);
    state.size = qint64(info.st_size);
    state.modified_ns = nanoseconds(info.st_mtim);
    state.changed_ns = nanoseconds(info.st_ctim);
    return state;
}

// A rename that never replaces a file: RENAME_NOREPLACE, or where the file system does not
// know it, a second name made with link() and the first removed; where the file system has no
// second names either, a rename made only while nothing stands at the new name.
int rename_without_replacing(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // These three errors lead on to the next method. Any other, such as EEXIST or EXDEV, is
    // already the answer.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // link() fails with EEXIST when the new name is taken, so this way replaces nothing either.
    // For a moment the file has both names.
    if (::link(from.constData(), to.constData()) == 0) {
        if (::unlink(from.constData()) == 0)
            return 0;
        const int error = errno;
        ::unlink(to.constData());  // the second name of the file just made: the file stays at from
        return error;
    }
    // Only errors that speak against a second name lead on to the plain rename; a taken name or
    // another disk is reported as it is.
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
        return errno;
    // lstat rather than stat, so that a link leading nowhere still counts as a name that is taken.
    struct stat there {};
    if (::lstat(to.constData(), &there) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

}  // namespace

int SystemFileSystem::rename(const QString& from, const QString& to) {
    return rename_without_replacing(path_bytes(from), path_bytes(to));
}

int SystemFileSystem::copy(const QString& from, const QString& to, const CopyWatch& watch) {
    return copy_file(from, to, {}, watch);
}

int copy_file(const QString& from, const QString& to, const CopyProgress& progress, const CopyWatch& watch) {
    const QByteArray source = path_bytes(from);
    const QByteArray target = path_bytes(to);
    // Never blocks: a pipe opens at once here and is turned away below.
    Descriptor in(::open(source.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!in.valid())
        return errno;
    struct stat before {};
    if (::fstat(in.get(), &before) != 0)
        return errno;
    if (!S_ISREG(before.st_mode))
        return S_ISDIR(before.st_mode) ? EISDIR : EINVAL;
    // O_EXCL makes the open fail with EEXIST where a name already stands, and that return comes
    // before the unlink below: a file that was there beforehand is not deleted by a failed copy.
    // The new file asks for the source's permission bits, less those the process's umask takes
    // away.
    Descriptor out(::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, before.st_mode & 07777));
    if (!out.valid())
        return errno;
    qint64 copied = 0;
    int error = copy_contents(in.get(), out.get(), copied, progress, watch);
    if (error == 0 && ::fsync(out.get()) != 0)
        error = errno;
    // Closed on failure too, but an earlier error is kept, since it tells the cause.
    if (const int closed = out.close(); error == 0)
        error = closed;
    if (error == 0) {
        // The file copied must be the file as it was when its copy began, whole, and still the
        // one its name names: else another program is still at work on it.
        struct stat after {};
        // `after` looks through the open descriptor, which stays with the old file when another is
        // renamed over its name; `named` goes by the name and would then show a different inode.
        struct stat named {};
        if (::fstat(in.get(), &after) != 0 || ::stat(source.constData(), &named) != 0 ||
            !state_from(after).unchanged_since(state_from(before)) || !state_from(named).unchanged_since(state_from(before)) ||
            copied != qint64(before.st_size))
            error = kStillBeingWritten;
    }
    if (error != 0)
        ::unlink(target.constData());
    return error;
}

int SystemFileSystem::remove(const QString& path) {
    if (::unlink(path_bytes(path).constData()) == 0)
        return 0;
    return errno;
}

int SystemFileSystem::move_to_trash(const QString& path, QString* in_trash) {
    QByteArray placed;
    // The caller's `in_trash` is written only on success, and keeps its old value otherwise.
    const int error = move_into_trash(path_bytes(path), &placed);
    if (error == 0 && in_trash)
        *in_trash = path_text(placed);
    return error;
}

// A rename changes the folder's entries, not the file's contents, so it is the folder itself that
// gets flushed. Call this after the rename it should make lasting.
int SystemFileSystem::sync_folder(const QString& folder) {
    Descriptor dir(::open(path_bytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid())
        return errno;
    if (::fsync(dir.get()) != 0)
        return errno;
    return dir.close();
}

int SystemFileSystem::sync_file(const QString& path) {
    // Read access is enough, because fsync flushes the file's data whichever descriptor wrote it.
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer.
    Descriptor file(::open(path_bytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid())
        return errno;
    if (::fsync(file.get()) != 0)
        return errno;
    return file.close();
}

bool SystemFileSystem::is_folder(const QString& path) { return !path.isEmpty() && state_of(path).is_dir; }

int SystemFileSystem::make_link(const QString& link_text, const QString& at) {
    if (::symlink(path_bytes(link_text).constData(), path_bytes(at).constData()) == 0)
        return 0;
    return errno;
}

// Nothing there, and why.
FileState missing(int error) {
    FileState state;
    state.error = error;
    return state;
}

FileState state_of(const QString& path) {
    if (longer_than_any_path(path))
        return missing(ENAMETOOLONG);
    struct stat info {};
    if (::stat(path_bytes(path).constData(), &info) != 0)
        return missing(errno);
    FileState state = state_from(info);
    state.is_link = false;
    return state;
}

FileState name_state_of(const QString& path) {
    if (longer_than_any_path(path))
        return missing(ENAMETOOLONG);
    struct stat info {};
    if (::lstat(path_bytes(path).constData(), &info) != 0)
        return missing(errno);
    return state_from(info);
}

std::optional<QString> link_text_of(const QString& path) {
    if (longer_than_any_path(path))
        return std::nullopt;
    QByteArray text(PATH_MAX, Qt::Uninitialized);
    const ssize_t length = ::readlink(path_bytes(path).constData(), text.data(), std::size_t(text.size()));
    // readlink cuts a long text short without an error, so a completely filled buffer may hold
    // only part of it and counts as a failure.
    if (length < 0 || length >= text.size())
        return std::nullopt;
    text.truncate(length);
    return path_text(text);
}

std::optional<QString> real_path_of(const QString& path) {
    if (path.isEmpty() || longer_than_any_path(path))
        return std::nullopt;
    // Given no buffer, realpath allocates one with malloc; it belongs to this function and is
    // freed once its text has been copied.
    char* real = ::realpath(path_bytes(path).constData(), nullptr);
    if (!real)
        return std::nullopt;
    QString result = path_text(QByteArray(real));
    std::free(real);
    return result;
}

bool is_trash_place(const QString& path_in_trash) {
    if (path_in_trash.isEmpty() || !QDir::isAbsolutePath(path_in_trash))
        return false;
    // Cleaning comes first so that ".." can't fake the layout: "/x/Trash/files/../a" becomes
    // "/x/Trash/a", whose second-last part is "Trash", not "files".
    const QStringList parts = QDir::cleanPath(path_in_trash).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // .../<trash>/files/<name>
    if (parts.size() < 3 || parts.at(parts.size() - 2) != QLatin1String("files"))
        return false;
    const QString& trash = parts.at(parts.size() - 3);
    if (trash == QLatin1String("Trash"))
        return true;  // the home trash, $XDG_DATA_HOME/Trash
    // The prefix alone has 7 characters, so at least one must follow: ".Trash-1000" passes and
    // ".Trash-" does not. What follows is not checked to be a number.
    if (trash.startsWith(QLatin1String(".Trash-")))
        return trash.size() > 7;  // $topdir/.Trash-$uid
    // $topdir/.Trash/$uid
    return parts.size() >= 4 && parts.at(parts.size() - 4) == QLatin1String(".Trash") && !trash.isEmpty();
}

}  // namespace kitvane
