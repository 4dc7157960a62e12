#include "addons/archive_reader.h"

#include "platform/file_errors.h"
#include "platform/path_bytes.h"
#include "platform/temporary_files.h"

#include <archive.h>
#include <archive_entry.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace kitvane {

namespace {

// An entry of less than this is never taken for a bomb: the archive's bytes read ahead of an
// entry make the ratio meaningless for small ones.
constexpr qint64 kSmallestBomb = qint64(1) << 20;
// The archive's bytes counted for an entry on top of those read while it was unpacked: what
// the reader had read ahead.
constexpr qint64 kReadAhead = 64 * 1024;
constexpr size_t kPiece = 256 * 1024;
// The bytes unpacked at a time, and handed to the writer at a time.
constexpr size_t kUnpackPiece = 256 * 1024;

const QStringList kArchiveEnds = {QStringLiteral(".zip"),    QStringLiteral(".7z"),  QStringLiteral(".rar"),
                                  QStringLiteral(".tar.gz"), QStringLiteral(".tgz"), QStringLiteral(".tar.xz"),
                                  QStringLiteral(".txz")};
const QStringList kPictureEnds = {QStringLiteral(".png"), QStringLiteral(".jpg"),  QStringLiteral(".jpeg"),
                                  QStringLiteral(".bmp"), QStringLiteral(".gif"),  QStringLiteral(".webp"),
                                  QStringLiteral(".tga"), QStringLiteral(".pcx"),  QStringLiteral(".ico")};
const QStringList kTextEnds = {QStringLiteral(".txt"), QStringLiteral(".md"),  QStringLiteral(".nfo"),
                               QStringLiteral(".diz"), QStringLiteral(".rtf"), QStringLiteral(".htm"),
                               QStringLiteral(".html"), QStringLiteral(".pdf")};

bool ends_with_any(const QString& name, const QStringList& ends) {
    for (const QString& end : ends) {
        if (name.endsWith(end, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

struct ArchiveCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveCloser>;

QString error_of(archive* a) {
    const char* text = archive_error_string(a);
    return text ? QString::fromLocal8Bit(text) : QCoreApplication::translate("kitvane", "it cannot be read");
}

Status damaged(const QString& archive_path, archive* a) {
    return Status::failure(
        QCoreApplication::translate("kitvane", "The archive %1 is damaged (%2): nothing was installed from it.").arg(archive_path, error_of(a)));
}

Status encrypted(const QString& archive_path, const QString& entry) {
    return Status::failure(
        QCoreApplication::translate("kitvane", "The archive %1 is encrypted (%2 needs a password): nothing was installed from it.")
            .arg(archive_path, entry));
}

// Opens an archive of any of the kinds taken, or says why not.
ArchivePtr open_archive(const QString& path, Status& status) {
    ArchivePtr a(archive_read_new());
    archive_read_support_filter_all(a.get());
    archive_read_support_format_zip(a.get());
    archive_read_support_format_7zip(a.get());
    archive_read_support_format_rar(a.get());
    archive_read_support_format_rar5(a.get());
    archive_read_support_format_tar(a.get());
    if (archive_read_open_filename(a.get(), path_bytes(path).constData(), kPiece) != ARCHIVE_OK) {
        status = Status::failure(QCoreApplication::translate("kitvane", "Cannot read the archive %1: %2.").arg(path, error_of(a.get())));
        return nullptr;
    }
    return a;
}

ArchiveEntry entry_of(archive_entry* e) {
    ArchiveEntry entry;
    const char* name = archive_entry_pathname(e);
    entry.path = path_text(QByteArray(name ? name : ""));
    entry.size = archive_entry_size_is_set(e) ? archive_entry_size(e) : -1;
    const mode_t type = archive_entry_filetype(e);
    entry.folder = type == AE_IFDIR;
    if (type == AE_IFLNK || archive_entry_hardlink(e) != nullptr)
        entry.refused = ArchiveEntry::Refused::Link;
    else if (type != AE_IFREG && type != AE_IFDIR && type != 0)
        entry.refused = ArchiveEntry::Refused::Special;
    judge_entry(entry);
    return entry;
}

// Writes the pieces handed to it into a file on a thread of its own, one piece while the next
// is unpacked: the unpacking and the writing take turns on two cores instead of one.
class PieceWriter {
public:
    explicit PieceWriter(int fd) : fd_(fd), thread_([this] { run(); }) {}
    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;
    ~PieceWriter() { (void)finish(); }

    // Takes the first `size` bytes of `piece` to write, giving back the buffer of the piece
    // written before; 0, or the errno of a write that failed.
    int put(std::vector<char>& piece, size_t size) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !full_; });
        if (error_ != 0)
            return error_;
        std::swap(piece, slot_);
        slot_size_ = size;
        full_ = true;
        changed_.notify_all();
        return 0;
    }
    // Waits for the last piece to be written; 0, or the errno of a write that failed.
    int finish() {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !full_; });
            done_ = true;
            changed_.notify_all();
        }
        if (thread_.joinable())
            thread_.join();
        return error_;
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return full_ || done_; });
            if (!full_)
                return;
            lock.unlock();
            const int error = error_ != 0 ? error_ : write_all(slot_.data(), slot_size_);
            // The disk starts on the piece now, so that the sync at the end finds little left.
            if (error == 0)
                (void)::sync_file_range(fd_, offset_, off_t(slot_size_), SYNC_FILE_RANGE_WRITE);
            offset_ += off_t(slot_size_);
            lock.lock();
            error_ = error;
            full_ = false;
            changed_.notify_all();
        }
    }
    int write_all(const char* data, size_t size) const {
        for (size_t at = 0; at < size;) {
            const ssize_t put = ::write(fd_, data + at, size - at);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return put < 0 ? errno : ENOSPC;
            at += size_t(put);
        }
        return 0;
    }

    const int fd_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<char> slot_;
    size_t slot_size_ = 0;
    off_t offset_ = 0;  // where the piece in the slot goes: only the writing thread touches it
    bool full_ = false;
    bool done_ = false;
    int error_ = 0;
    std::thread thread_;
};

// Writes the entry's data to `fd` (none: only read it), counting it against the limits.
enum class Written { Whole, TooLarge, ReadFailed, WriteFailed, Cancelled };

Written write_entry(archive* a, int fd, QByteArray* readme, const CopyWatch& watch, int& write_errno) {
    const la_int64_t packed_start = archive_filter_bytes(a, -1);
    std::vector<char> piece(kUnpackPiece);
    std::optional<PieceWriter> writer;
    if (fd >= 0)
        writer.emplace(fd);
    qint64 written = 0;
    for (;;) {
        const la_ssize_t got = archive_read_data(a, piece.data(), kUnpackPiece);
        if (got == 0) {
            if (writer && (write_errno = writer->finish()) != 0)
                return Written::WriteFailed;
            return Written::Whole;
        }
        if (got < 0)
            return Written::ReadFailed;
        written += got;
        const qint64 packed = archive_filter_bytes(a, -1) - packed_start + kReadAhead;
        if (written > kLargestEntry || (written > kSmallestBomb && written > kMostInflation * packed))
            return Written::TooLarge;
        if (readme && readme->size() < kLongestReadme)
            readme->append(piece.data(), std::min<qsizetype>(got, kLongestReadme - readme->size()));
        if (writer) {
            if ((write_errno = writer->put(piece, size_t(got))) != 0)
                return Written::WriteFailed;
            piece.resize(kUnpackPiece);  // the buffer given back; empty the first time
        }
        if (watch && !watch(archive_filter_bytes(a, -1)))
            return Written::Cancelled;
        if (!writer && readme && readme->size() >= kLongestReadme)
            return Written::Whole;  // the readme alone: its start is all that is wanted
    }
}

}  // namespace

bool is_archive_name(const QString& path) { return ends_with_any(path, kArchiveEnds); }

bool is_archive(const QString& path) {
    if (!is_archive_name(path) || !state_of(path).is_regular)
        return false;
    const int fd = ::open(path_bytes(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    unsigned char head[6] = {};
    const ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    if (got < 2)
        return false;
    const QByteArray bytes(reinterpret_cast<const char*>(head), qsizetype(got));
    for (const QByteArray& magic : {QByteArray("PK\x03\x04"), QByteArray("PK\x05\x06"), QByteArray("7z\xbc\xaf\x27\x1c"),
                                    QByteArray("Rar!\x1a\x07"), QByteArray("\x1f\x8b"), QByteArray("\xfd" "7zXZ")})
        if (bytes.startsWith(magic))
            return true;
    return false;
}

void judge_entry(ArchiveEntry& entry) {
    const QString& path = entry.path;
    const QStringList parts = path.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts);
    const bool absolute = path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\')) ||
                          (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter());
    if (entry.refused == ArchiveEntry::Refused::No && (absolute || parts.contains(QStringLiteral(".."))))
        entry.refused = ArchiveEntry::Refused::Outside;
    entry.name = parts.isEmpty() ? QString() : parts.constLast();
    if (entry.name.isEmpty() || entry.name == QStringLiteral(".") || path.endsWith(QLatin1Char('/')))
        entry.folder = true;
    const bool text = ends_with_any(entry.name, kTextEnds);
    entry.readme = !entry.folder && (entry.name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive) ||
                                     entry.name.endsWith(QStringLiteral(".md"), Qt::CaseInsensitive) ||
                                     entry.name.startsWith(QStringLiteral("readme"), Qt::CaseInsensitive));
    entry.addon = !entry.folder && entry.refused == ArchiveEntry::Refused::No && !text && !entry.readme &&
                  !ends_with_any(entry.name, kPictureEnds);
}

ArchiveListing list_archive(const QString& archive_path) {
    ArchiveListing listing;
    ArchivePtr a = open_archive(archive_path, listing.status);
    if (!a)
        return listing;
    for (;;) {
        archive_entry* e = nullptr;
        const int r = archive_read_next_header(a.get(), &e);
        if (r == ARCHIVE_EOF)
            break;
        if (r < ARCHIVE_WARN) {
            listing.status = damaged(archive_path, a.get());
            listing.entries.clear();
            return listing;
        }
        ArchiveEntry entry = entry_of(e);
        if (archive_entry_is_encrypted(e)) {
            listing.status = encrypted(archive_path, entry.path);
            listing.entries.clear();
            return listing;
        }
        listing.entries.push_back(std::move(entry));
    }
    return listing;
}

ArchiveUnpack unpack_archive(const QString& archive_path, const QStringList& wanted, const QString& folder,
                             const CopyWatch& watch) {
    ArchiveUnpack result;
    auto fail = [&result](Status status) {
        for (UnpackedEntry& entry : result.entries) {
            if (!entry.temporary.isEmpty())
                ::unlink(path_bytes(entry.temporary).constData());
            entry.temporary.clear();
        }
        result.status = std::move(status);
        return result;
    };
    ArchivePtr a = open_archive(archive_path, result.status);
    if (!a)
        return result;
    const QSet<QString> wanted_paths(wanted.begin(), wanted.end());
    QSet<QString> names_taken;
    bool readme_taken = false;
    for (;;) {
        archive_entry* e = nullptr;
        const int r = archive_read_next_header(a.get(), &e);
        if (r == ARCHIVE_EOF)
            break;
        if (r < ARCHIVE_WARN)
            return fail(damaged(archive_path, a.get()));
        const ArchiveEntry entry = entry_of(e);
        if (archive_entry_is_encrypted(e))
            return fail(encrypted(archive_path, entry.path));
        const bool unpack = wanted_paths.contains(entry.path) && !entry.folder;
        const bool take_readme = !readme_taken && entry.readme && entry.refused == ArchiveEntry::Refused::No;
        if (!unpack && !take_readme)
            continue;  // the next header skips its data
        readme_taken = readme_taken || take_readme;
        QByteArray* readme = take_readme ? &result.readme : nullptr;
        if (!unpack) {
            int ignored = 0;
            const Written w = write_entry(a.get(), -1, readme, watch, ignored);
            if (w == Written::ReadFailed)
                return fail(damaged(archive_path, a.get()));
            if (w == Written::Cancelled) {
                result.cancelled = true;
                return fail(Status::failure(QCoreApplication::translate("kitvane", "The install from %1 was cancelled.").arg(archive_path)));
            }
            continue;
        }
        UnpackedEntry& out = result.entries.emplace_back();
        out.path = entry.path;
        out.name = entry.name;
        out.refused = entry.refused;
        if (entry.refused != ArchiveEntry::Refused::No)
            continue;
        if (names_taken.contains(entry.name)) {
            out.status = Status::failure(
                QCoreApplication::translate("kitvane", "%1 was not installed: another file of the archive has the name %2.").arg(entry.path, entry.name));
            continue;
        }
        const QString temporary = move_temporary_path(folder);
        const int fd = ::open(path_bytes(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            const int error = errno;
            return fail(Status::failure(QCoreApplication::translate("kitvane", "Cannot unpack %1 into %2: %3.")
                                            .arg(archive_path, folder, describe_reason(error))));
        }
        out.temporary = temporary;
        int write_errno = 0;
        const Written w = write_entry(a.get(), fd, readme, watch, write_errno);
        const bool synced = w == Written::Whole && ::fsync(fd) == 0;
        if (w == Written::Whole && !synced)
            write_errno = errno;
        ::close(fd);
        if (w == Written::Whole && synced) {
            names_taken.insert(entry.name);
            continue;
        }
        ::unlink(path_bytes(temporary).constData());
        out.temporary.clear();
        switch (w) {
        case Written::TooLarge:
            out.refused = ArchiveEntry::Refused::TooLarge;
            break;
        case Written::ReadFailed:
            return fail(damaged(archive_path, a.get()));
        case Written::Cancelled:
            result.cancelled = true;
            return fail(Status::failure(QCoreApplication::translate("kitvane", "The install from %1 was cancelled.").arg(archive_path)));
        case Written::WriteFailed:
        case Written::Whole:
            out.status = Status::failure(QCoreApplication::translate("kitvane", "%1 was not installed: it could not be written into %2 (%3).")
                                             .arg(entry.path, folder, describe_reason(write_errno)));
            break;
        }
    }
    return result;
}

}  // namespace kitvane
