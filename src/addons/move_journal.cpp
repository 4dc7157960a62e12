/*
 * Keeps a record on disk of a copying move while it runs, and uses the records a stopped run left
 * behind to complete or drop those moves. move_file_noted writes the entry before calling
 * move_file and removes it afterwards; finish_cut_short reads leftover entries back and compares
 * what they name with the files as they stand now. Since finish_cut_short takes each entry it
 * finds for a leftover, without looking at the process number in its name, it has to run while no
 * move is in flight.
 */
#include "addons/move_journal.h"

#include "platform/durable_file.h"
#include "platform/file_path.h"
#include "platform/folder_listing.h"
#include "platform/path_bytes.h"

#include <QByteArray>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace kitvane {

namespace {

// An entry: this first line, then the source's and the target's bytes and which file stood at
// the target before the move ("device:inode", empty where none did), each ended by a zero byte,
// then this last line. An entry cut short or changed lacks one of them.
constexpr QByteArrayView kFirstLine = "kitvane move in flight\n";
constexpr QByteArrayView kLastLine = "end\n";
// The most an entry holds: two paths.
constexpr qint64 kMostBytes = 64 * 1024;
constexpr QByteArrayView kEntryEnding = ".move";

struct Entry {
    QString source;
    QString target;
    QByteArray before;  // which file stood at the target before the move
};

// Device 2049 and inode 77 give "2049:77". Digits and a colon hold no zero byte, so the text can
// stand as a field of an entry.
QByteArray identity(const FileState& file) {
    return file.exists ? QByteArray::number(file.device) + ':' + QByteArray::number(file.inode) : QByteArray();
}

// Closes a descriptor when it goes.
struct Handle {
    int fd = -1;
    ~Handle() {
        if (fd >= 0)
            ::close(fd);
    }
};

std::optional<QByteArray> read_small(const QString& path) {
    Handle file{::open(path_bytes(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)};
    if (file.fd < 0)
        return std::nullopt;
    QByteArray bytes;
    char piece[4096];
    for (;;) {
        const ssize_t n = ::read(file.fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return bytes;
        bytes.append(piece, n);
        if (bytes.size() > kMostBytes)
            return std::nullopt;
    }
}

std::optional<Entry> parse(const QByteArray& bytes) {
    if (!bytes.startsWith(kFirstLine) || !bytes.endsWith(kLastLine))
        return std::nullopt;
    // No ending of the first line is a beginning of the last, so the two cannot overlap in a short
    // entry and this length is never below zero.
    const QByteArray middle = bytes.mid(kFirstLine.size(), bytes.size() - kFirstLine.size() - kLastLine.size());
    if (!middle.endsWith('\0'))
        return std::nullopt;
    // The final zero byte goes before the split, as it would add a fourth field. A move to a free
    // name leaves source, target and an empty third field, which is still three.
    const QList<QByteArray> fields = middle.left(middle.size() - 1).split('\0');
    if (fields.size() != 3 || fields[0].isEmpty() || fields[1].isEmpty())
        return std::nullopt;
    return Entry{path_text(fields[0]), path_text(fields[1]), fields[2]};
}

// Whether the two regular files hold the same bytes.
bool same_bytes(const QString& a, const QString& b) {
    Handle one{::open(path_bytes(a).constData(), O_RDONLY | O_CLOEXEC)};
    Handle two{::open(path_bytes(b).constData(), O_RDONLY | O_CLOEXEC)};
    if (one.fd < 0 || two.fd < 0)
        return false;
    struct stat first {};
    struct stat second {};
    if (::fstat(one.fd, &first) != 0 || ::fstat(two.fd, &second) != 0 || !S_ISREG(first.st_mode) ||
        !S_ISREG(second.st_mode) || first.st_size != second.st_size)
        return false;
    constexpr std::size_t kPiece = 1 << 20;
    QByteArray x(kPiece, Qt::Uninitialized);
    QByteArray y(kPiece, Qt::Uninitialized);
    // A read may return less than asked, so the piece is filled until it is full or the file ends;
    // otherwise equal files read in unequal steps would count as different.
    const auto fill = [](int fd, QByteArray& into) -> ssize_t {
        std::size_t got = 0;
        while (got < kPiece) {
            const ssize_t n = ::read(fd, into.data() + got, kPiece - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return -1;
            if (n == 0)
                break;
            got += std::size_t(n);
        }
        return ssize_t(got);
    };
    for (;;) {
        const ssize_t n = fill(one.fd, x);
        const ssize_t m = fill(two.fd, y);
        if (n < 0 || m < 0 || n != m)
            return false;
        if (n == 0)
            return true;
        if (std::memcmp(x.constData(), y.constData(), std::size_t(n)) != 0)
            return false;
    }
}

}  // namespace

MoveJournal::MoveJournal(QString folder) : folder_(std::move(folder)) {}

QString MoveJournal::note(const QString& source, const QString& target, FileSystem& fs) const {
    if (folder_.isEmpty())
        return {};
    (void)::mkdir(path_bytes(folder_).constData(), 0700);
    static std::atomic<unsigned> counter{0};
    QByteArray bytes(kFirstLine.data(), kFirstLine.size());
    bytes += path_bytes(source);
    bytes += '\0';
    bytes += path_bytes(target);
    bytes += '\0';
    bytes += identity(name_state_of(target));
    bytes += '\0';
    bytes += kLastLine;
    // O_EXCL refuses a name that exists, such as an entry left by an earlier process with the same
    // number. The counter then gives the next name, 4711-0.move being followed by 4711-1.move, for
    // eight tries at most.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString name = QStringLiteral("%1-%2%3")
                                 .arg(::getpid())
                                 .arg(counter.fetch_add(1, std::memory_order_relaxed))
                                 .arg(QLatin1StringView(kEntryEnding.data(), kEntryEnding.size()));
        const QString path = FilePath(folder_).joined(name).text();
        Handle file{::open(path_bytes(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
        if (file.fd < 0) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        // The folder is synced as well as the file, since a new file's name can be lost in a power
        // cut even when its bytes are on the disk. An entry that fails here is removed and the
        // move goes unnoted.
        if (write_all(file.fd, bytes) != 0 || sync_to_disk(file.fd) != 0 || fs.sync_folder(folder_) != 0) {
            (void)fs.remove(path);
            return {};
        }
        return path;
    }
    return {};
}

void MoveJournal::forget(const QString& entry, FileSystem& fs) const {
    if (!entry.isEmpty())
        (void)fs.remove(entry);
}

MoveJournal::Finished MoveJournal::finish_cut_short(FileSystem& fs) const {
    Finished found;
    if (folder_.isEmpty())
        return found;
    // The names are listed in full first, so removing entries inside the loop does not disturb the
    // walk.
    const QByteArray listed = read_file_names(folder_);
    for (qsizetype start = 0; start < listed.size();) {
        const qsizetype end = listed.indexOf('\0', start);
        const QByteArray name = listed.mid(start, end - start);
        start = end + 1;
        if (!name.endsWith(kEntryEnding))
            continue;
        const QString entry = FilePath(folder_).joined(path_text(name)).text();
        const std::optional<QByteArray> bytes = read_small(entry);
        const std::optional<Entry> move = bytes ? parse(*bytes) : std::nullopt;
        if (!move) {
            ++found.unreadable;
            (void)fs.remove(entry);
            continue;
        }
        const FileState source = name_state_of(move->source);
        const FileState target = name_state_of(move->target);
        const QString shown = FilePath(move->source).file_name();
        // A target that still has the noted identity is the file from before the move: with
        // 2049:77 noted and found, the source stays even if the bytes match; with 2049:90 found,
        // they are compared. One file under both names is left alone too, as it would match itself
        // and the deletion could take its only copy.
        if (!source.exists || !target.exists || source.same_file_as(target) || source.is_link || target.is_link ||
            identity(target) == move->before) {
            // The move was over, or never published its copy: each file is where the move left it.
        } else if (same_bytes(move->source, move->target)) {
            if (fs.remove(move->source) == 0)
                found.finished.push_back(shown);
            else
                found.kept.push_back(shown);
        } else {
            found.kept.push_back(shown);
        }
        (void)fs.remove(entry);
    }
    return found;
}

MoveResult move_file_noted(const MoveJournal& journal, const QString& source, const QString& target, FileSystem& fs,
                           const CopyWatch& watch, bool may_replace) {
    // Noted before move_file runs, as the entry must hold the target's identity from before the
    // copy takes that name. A rename gets an empty entry, which forget ignores.
    const QString entry = move_copies(source, FilePath(target).folder().text()) ? journal.note(source, target, fs) : QString();
    MoveResult moved = move_file(source, target, fs, watch, may_replace);
    journal.forget(entry, fs);
    return moved;
}

}  // namespace kitvane
