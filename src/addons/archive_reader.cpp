#include "addons/archive_reader.h"

#include "addons/piece_writer.h"
#include "addons/unpack_limit.h"
#include "addons/zip_directory.h"
#include "platform/file_errors.h"
#include "platform/path_bytes.h"
#include "platform/temporary_files.h"

#include <archive.h>
#include <archive_entry.h>

#include <QCoreApplication>
#include <QByteArrayList>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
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

// An archive whose list of entries is itself encrypted names none of them.
Status encrypted_header(const QString& archive_path) {
    return Status::failure(
        QCoreApplication::translate("kitvane", "The archive %1 is encrypted (its list of files needs a password): nothing was installed from it.")
            .arg(archive_path));
}

Status overlapping(const QString& archive_path) {
    return Status::failure(QCoreApplication::translate(
                               "kitvane", "The archive %1 has files that share their data, as only an archive made to fill the disk has: nothing was installed from it.")
                               .arg(archive_path));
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


// Reads an archive's headers one by one, each entry's name as its exact bytes. libarchive gives
// a name it cannot convert to the locale's encoding (a zip name marked UTF-8 that is not, say)
// as none at all: a zip's names are taken from its own directory (zip_directory.h), which also
// tells the Unix kind of each entry and whether entries share their data.
class EntryWalk {
public:
    enum class Next { Entry, End, Failed };

    EntryWalk(const QString& path) : path_(path), a_(open_archive(path, status_)) {}

    archive* get() const { return a_.get(); }
    // Where the opening or a header failed: the archive as a whole, with the reason.
    Status& status() { return status_; }

    Next next(ArchiveEntry& entry) {
        if (!a_)
            return Next::Failed;
        archive_entry* e = nullptr;
        const int r = archive_read_next_header(a_.get(), &e);
        if (r == ARCHIVE_EOF)
            return Next::End;
        if (r < ARCHIVE_WARN) {
            status_ = archive_read_has_encrypted_entries(a_.get()) > 0 ? encrypted_header(path_) : damaged(path_, a_.get());
            return Next::Failed;
        }
        if (index_ == 0 && !begin_zip())
            return Next::Failed;
        entry = ArchiveEntry();
        const char* name = archive_entry_pathname(e);
        QByteArray bytes = name ? QByteArray(name) : QByteArray();
        bool readable = name != nullptr;
        unsigned zip_mode = 0;
        if (zip_.read && std::size_t(index_) < zip_.entries.size()) {
            const ZipDirectoryEntry& own = zip_.entries[std::size_t(index_)];
            // libarchive's name stops at a zero byte; any other difference means the two read
            // the file differently, and the directory is no longer used.
            const qsizetype zero = own.name.indexOf('\0');
            if (name && r == ARCHIVE_OK && bytes != (zero < 0 ? own.name : own.name.left(zero))) {
                zip_.read = false;
            } else {
                bytes = own.name;
                readable = true;
                zip_mode = own.mode;
            }
        }
        ++index_;
        if (!readable) {
            const wchar_t* wide = archive_entry_pathname_w(e);
            readable = wide != nullptr;
            if (wide)
                bytes = path_bytes(QString::fromWCharArray(wide));
        }
        entry.path = path_text(bytes);
        entry.size = archive_entry_size_is_set(e) ? archive_entry_size(e) : -1;
        const mode_t type = archive_entry_filetype(e);
        const unsigned zip_type = zip_mode & S_IFMT;
        entry.folder = type == AE_IFDIR;
        if (type == AE_IFLNK || archive_entry_hardlink(e) != nullptr || zip_type == S_IFLNK)
            entry.refused = ArchiveEntry::Refused::Link;
        else if ((type != AE_IFREG && type != AE_IFDIR && type != 0) ||
                 zip_type == S_IFIFO || zip_type == S_IFCHR || zip_type == S_IFBLK || zip_type == S_IFSOCK)
            entry.refused = ArchiveEntry::Refused::Special;  // libarchive reads a zip's pipe as a file
        else if (!readable || bytes.contains('\0'))
            entry.refused = ArchiveEntry::Refused::BadName;
        judge_entry(entry);
        encrypted_ = archive_entry_is_encrypted(e) != 0;
        return Next::Entry;
    }
    bool encrypted() const { return encrypted_; }
    // The zip's own directory, where it was read: the unpacked sizes of all entries before any.
    const ZipDirectory& zip() const { return zip_; }

private:
    // A zip (not a zip inside some compression) has its directory read at its first entry.
    bool begin_zip() {
        if ((archive_format(a_.get()) & ARCHIVE_FORMAT_BASE_MASK) != ARCHIVE_FORMAT_ZIP || archive_filter_count(a_.get()) != 1)
            return true;
        zip_ = read_zip_directory(path_);
        if (zip_.read && zip_.overlapping) {
            status_ = overlapping(path_);
            return false;
        }
        return true;
    }

    QString path_;
    Status status_ = Status::success();
    ArchivePtr a_;
    ZipDirectory zip_;
    qint64 index_ = 0;
    bool encrypted_ = false;
};

// Whether an entry of this unpacked and packed size is refused on its own (write_entry's limits).
bool too_large(qint64 size, qint64 packed) {
    return size > kLargestEntry || (size > kSmallestBomb && size > kMostInflation * (packed + kReadAhead));
}

// Writes the entry's data to `fd` (none: only read it), counting it against the limits of the
// entry and, where given, of the whole archive.
enum class Written { Whole, TooLarge, OverLimit, ReadFailed, WriteFailed, Cancelled };

Written write_entry(archive* a, int fd, QByteArray* readme, const CopyWatch& watch, int& write_errno,
                    const UnpackLimit* limit = nullptr, UnpackLimit::Over* over = nullptr) {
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
        if (too_large(written, archive_filter_bytes(a, -1) - packed_start))
            return Written::TooLarge;
        if (limit && writer && (*over = limit->check(written)) != UnpackLimit::Over::No)
            return Written::OverLimit;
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

// The unpacked size of the entries of `wanted` a zip's directory gives, those refused on their
// own for their size left out.
qint64 zip_wanted_size(const ZipDirectory& zip, const QSet<QString>& wanted) {
    qint64 total = 0;
    for (const ZipDirectoryEntry& entry : zip.entries)
        if (!too_large(entry.size, entry.packed) && wanted.contains(path_text(entry.name)))
            total += entry.size;
    return total;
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
    // Judged on the name's bytes, whatever their encoding: a text search would pass over a name
    // that is not valid UTF-8 (path_bytes.h) whole.
    const QByteArray bytes = path_bytes(path);
    QByteArrayList parts;
    for (const QByteArray& part : QByteArray(bytes).replace('\\', '/').split('/'))
        if (!part.isEmpty())
            parts.push_back(part);
    const char first = bytes.isEmpty() ? '\0' : bytes.at(0);
    const bool drive = bytes.size() >= 2 && bytes.at(1) == ':' && ((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'));
    const bool absolute = bytes.startsWith('/') || bytes.startsWith('\\') || drive;
    if (entry.refused == ArchiveEntry::Refused::No && (absolute || parts.contains(QByteArray(".."))))
        entry.refused = ArchiveEntry::Refused::Outside;
    entry.name = parts.isEmpty() ? QString() : path_text(parts.constLast());
    if (entry.refused == ArchiveEntry::Refused::No && is_temporary_name(entry.name))
        entry.refused = ArchiveEntry::Refused::Reserved;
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
    EntryWalk walk(archive_path);
    for (;;) {
        ArchiveEntry entry;
        const EntryWalk::Next next = walk.next(entry);
        if (next == EntryWalk::Next::End)
            break;
        if (next == EntryWalk::Next::Failed) {
            listing.status = std::move(walk.status());
            listing.entries.clear();
            return listing;
        }
        if (walk.encrypted()) {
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
    auto cancelled = [&] {
        result.cancelled = true;
        return fail(Status::failure(QCoreApplication::translate("kitvane", "The install from %1 was cancelled.").arg(archive_path)));
    };
    EntryWalk walk(archive_path);
    if (!walk.get())
        return fail(std::move(walk.status()));
    const QSet<QString> wanted_paths(wanted.begin(), wanted.end());
    UnpackLimit limit(state_of(archive_path).size, folder);
    QSet<QString> names_taken;
    bool readme_taken = false;
    bool judged_whole = false;
    for (;;) {
        ArchiveEntry entry;
        const EntryWalk::Next next = walk.next(entry);
        if (next == EntryWalk::Next::End)
            break;
        if (next == EntryWalk::Next::Failed)
            return fail(std::move(walk.status()));
        if (walk.encrypted())
            return fail(encrypted(archive_path, entry.path));
        // A zip tells every size at once: the whole is judged before anything is written.
        if (!judged_whole && walk.zip().read)
            if (const auto over = limit.check(zip_wanted_size(walk.zip(), wanted_paths)); over != UnpackLimit::Over::No)
                return fail(over_limit(over, archive_path, folder));
        judged_whole = true;
        const bool unpack = wanted_paths.contains(entry.path) && !entry.folder;
        const bool take_readme = !readme_taken && entry.readme && entry.refused == ArchiveEntry::Refused::No;
        if (!unpack && !take_readme)
            continue;  // the next header skips its data
        readme_taken = readme_taken || take_readme;
        QByteArray* readme = take_readme ? &result.readme : nullptr;
        if (!unpack) {
            int ignored = 0;
            const Written w = write_entry(walk.get(), -1, readme, watch, ignored);
            if (w == Written::ReadFailed)
                return fail(damaged(archive_path, walk.get()));
            if (w == Written::Cancelled)
                return cancelled();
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
        // The size its header gives, before a byte of it is written; what is written is counted
        // as it comes, whatever the header said.
        if (!walk.zip().read && entry.size > 0)
            if (const auto over = limit.check(entry.size); over != UnpackLimit::Over::No)
                return fail(over_limit(over, archive_path, folder));
        const QString temporary = move_temporary_path(folder);
        const int fd = ::open(path_bytes(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            const int error = errno;
            return fail(Status::failure(QCoreApplication::translate("kitvane", "Cannot unpack %1 into %2: %3.")
                                            .arg(archive_path, folder, describe_reason(error))));
        }
        out.temporary = temporary;
        int write_errno = 0;
        UnpackLimit::Over over = UnpackLimit::Over::No;
        const Written w = write_entry(walk.get(), fd, readme, watch, write_errno, &limit, &over);
        const bool synced = w == Written::Whole && ::fsync(fd) == 0;
        if (w == Written::Whole && !synced)
            write_errno = errno;
        struct stat written {};
        const qint64 size = ::fstat(fd, &written) == 0 ? qint64(written.st_size) : 0;
        ::close(fd);
        if (w == Written::Whole && synced) {
            names_taken.insert(entry.name);
            limit.keep(size);
            continue;
        }
        ::unlink(path_bytes(temporary).constData());
        out.temporary.clear();
        switch (w) {
        case Written::TooLarge:
            out.refused = ArchiveEntry::Refused::TooLarge;
            break;
        case Written::OverLimit:
            return fail(over_limit(over, archive_path, folder));
        case Written::ReadFailed:
            return fail(damaged(archive_path, walk.get()));
        case Written::Cancelled:
            return cancelled();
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
