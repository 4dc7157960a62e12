/*
 * Reads the central directory of a zip file straight from its bytes and matches each entry with
 * its own local header. File hands out ranges of bytes, whole or not at all; find_directory finds
 * the directory's place from the end of the file, and read_zip_directory loads it in one piece and
 * walks it, with read_zip64 filling in what the 32-bit fields could not hold. The entries are then
 * sorted by place to find overlaps. `read` becomes true as the last step, so an early return
 * leaves the caller with a directory that counts as unread.
 */
#include "addons/zip_directory.h"

#include "platform/path_bytes.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kitvane {

namespace {

constexpr qint64 kEndRecord = 22;           // the end of central directory record, without its comment
constexpr qint64 kLongestComment = 0xFFFF;
constexpr qint64 kZip64Locator = 20;
constexpr qint64 kZip64EndRecord = 56;
constexpr qint64 kDirectoryHeader = 46;
constexpr qint64 kLocalHeader = 30;
constexpr quint32 kUnset32 = 0xFFFFFFFF;
constexpr unsigned kMadeOnUnix = 3;
// A directory of a million entries of long names; beyond it libarchive alone reads the file.
constexpr qint64 kLongestDirectory = qint64(256) << 20;

// Zip numbers are little-endian: the bytes 34 12 read as 0x1234. The way through quint8 keeps a
// byte of 0x80 or more from being sign-extended where char is signed.
quint16 u16(const char* p) { return quint16(quint8(p[0]) | quint8(p[1]) << 8); }
quint32 u32(const char* p) { return quint32(u16(p)) | quint32(u16(p + 2)) << 16; }
quint64 u64(const char* p) { return quint64(u32(p)) | quint64(u32(p + 4)) << 32; }

class File {
public:
    // O_NONBLOCK keeps the open from hanging on a named pipe. Where the open fails or the path is
    // not a regular file, size_ stays -1, and read() then refuses every range.
    explicit File(const QString& path) : fd_(::open(path_bytes(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)) {
        struct stat info {};
        if (fd_ >= 0 && ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode))
            size_ = info.st_size;
    }
    ~File() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    qint64 size() const { return size_; }
    // The `length` bytes at `at`, or an empty array where the file does not hold them all.
    QByteArray read(qint64 at, qint64 length) const {
        // Compared by subtraction, as at + length could overflow. In a file of 100 bytes, 10 bytes
        // at 90 are read and 11 are refused.
        if (at < 0 || length <= 0 || at > size_ || length > size_ - at)
            return {};
        QByteArray bytes(length, Qt::Uninitialized);
        for (qint64 done = 0; done < length;) {
            const ssize_t got = ::pread(fd_, bytes.data() + done, size_t(length - done), off_t(at + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return {};
            done += got;
        }
        return bytes;
    }

private:
    int fd_;
    qint64 size_ = -1;
};

struct DirectoryPlace {
    qint64 offset = -1;
    qint64 size = 0;
    qint64 count = 0;
};

// Where the central directory is, from the last end record of the file.
DirectoryPlace find_directory(const File& file) {
    DirectoryPlace place;
    const qint64 tail_length = std::min(file.size(), kEndRecord + kLongestComment);
    const qint64 tail_start = file.size() - tail_length;
    const QByteArray tail = file.read(tail_start, tail_length);
    if (tail.size() < kEndRecord)
        return place;
    // The search starts 22 bytes before the end, so that a record found is there in full. The tail
    // is at most 22 + 65535 = 65557 bytes, the longest a record with its comment can be.
    const qsizetype end = tail.lastIndexOf(QByteArray("PK\x05\x06", 4), tail.size() - kEndRecord);
    if (end < 0)
        return place;
    const char* record = tail.constData() + end;
    place.count = u16(record + 10);
    place.size = u32(record + 12);
    place.offset = u32(record + 16);
    if (place.count != 0xFFFF && place.size != kUnset32 && place.offset != kUnset32)
        return place;
    // A zip64 file: the locator just before the end record says where its own end record is.
    const QByteArray locator = file.read(tail_start + end - kZip64Locator, kZip64Locator);
    if (locator.size() != kZip64Locator || !locator.startsWith(QByteArray("PK\x06\x07", 4)))
        return {};
    const quint64 at = u64(locator.constData() + 8);
    const QByteArray record64 = at > quint64(file.size()) ? QByteArray() : file.read(qint64(at), kZip64EndRecord);
    if (record64.size() != kZip64EndRecord || !record64.startsWith(QByteArray("PK\x06\x06", 4)))
        return {};
    const quint64 count = u64(record64.constData() + 32);
    const quint64 size = u64(record64.constData() + 40);
    const quint64 offset = u64(record64.constData() + 48);
    // Checked while still unsigned, as a huge count would turn negative in a qint64 and slip under
    // the limit in read_zip_directory.
    if (count > quint64(kMostZipEntries) || size > quint64(file.size()) || offset > quint64(file.size()))
        return {};
    return {qint64(offset), qint64(size), qint64(count)};
}

// The zip64 extra field's values for the fields the header left unset.
bool read_zip64(const char* extra, qsizetype length, ZipDirectoryEntry& entry, bool size_unset, bool packed_unset,
                bool header_unset) {
    for (qsizetype at = 0; at + 4 <= length;) {
        const quint16 id = u16(extra + at);
        const quint16 field = u16(extra + at + 2);
        at += 4;
        if (field > length - at)
            return false;
        if (id == 0x0001) {
            // The field holds 8 bytes for each value the header left unset and nothing for the
            // others, in this fixed order. With just the header offset unset, its value is the
            // first 8 bytes.
            qsizetype p = at;
            for (auto [unset, value] : {std::pair{size_unset, &entry.size}, std::pair{packed_unset, &entry.packed},
                                        std::pair{header_unset, &entry.header}}) {
                if (!unset)
                    continue;
                if (p + 8 > at + field)
                    return false;
                const quint64 read = u64(extra + p);
                if (read > quint64(std::numeric_limits<qint64>::max() / 2))
                    return false;
                *value = qint64(read);
                p += 8;
            }
            return true;
        }
        at += field;
    }
    return !size_unset && !packed_unset && !header_unset;
}

}  // namespace

ZipDirectory read_zip_directory(const QString& path) {
    ZipDirectory directory;
    const File file(path);
    if (file.size() < kEndRecord)
        return directory;
    const DirectoryPlace place = find_directory(file);
    // Checked before the directory is loaded and room for its entries reserved: 1000 entries need
    // at least 46000 bytes. An empty zip passes, with no bytes and no entries, and counts as read.
    if (place.offset < 0 || place.count > kMostZipEntries || place.size < place.count * kDirectoryHeader ||
        place.size > kLongestDirectory)
        return directory;
    const QByteArray bytes = file.read(place.offset, place.size);
    if (bytes.size() != place.size)
        return directory;
    const char* const data = bytes.constData();
    qsizetype at = 0;
    directory.entries.reserve(std::size_t(place.count));
    for (qint64 n = 0; n < place.count; ++n) {
        if (bytes.size() - at < kDirectoryHeader || u32(data + at) != 0x02014b50)
            return {};
        const char* header = data + at;
        ZipDirectoryEntry entry;
        const quint32 packed = u32(header + 20);
        const quint32 size = u32(header + 24);
        const quint16 name_length = u16(header + 28);
        const quint16 extra_length = u16(header + 30);
        const quint16 comment_length = u16(header + 32);
        const quint32 local = u32(header + 42);
        if (bytes.size() - at - kDirectoryHeader < qint64(name_length) + extra_length + comment_length)
            return {};
        entry.packed = packed;
        entry.size = size;
        entry.header = local;
        if (!read_zip64(header + kDirectoryHeader + name_length, extra_length, entry, size == kUnset32,
                        packed == kUnset32, local == kUnset32))
            return {};
        // The mode is the upper half of the external attributes: 0x81A40000 gives 0x81A4, octal
        // 100644, a regular file.
        if (quint8(header[5]) == kMadeOnUnix)
            entry.mode = u32(header + 38) >> 16;
        at += kDirectoryHeader + name_length + extra_length + comment_length;
        // The entry's own header: its name (read with it where it is as long as the directory's),
        // and where its data starts.
        QByteArray local_header = file.read(entry.header, kLocalHeader + name_length);
        // The first read asks for a name of the directory's length, which can reach past the end
        // of the file where the local name is shorter; the fixed part alone is then tried.
        if (local_header.isEmpty())
            local_header = file.read(entry.header, kLocalHeader);
        if (local_header.size() < kLocalHeader || u32(local_header.constData()) != 0x04034b50)
            return {};
        const quint16 local_name = u16(local_header.constData() + 26);
        const quint16 local_extra = u16(local_header.constData() + 28);
        entry.name = local_name == name_length ? local_header.mid(kLocalHeader)
                                               : file.read(entry.header + kLocalHeader, local_name);
        if (entry.name.size() != local_name)
            return {};
        // Uses the name and extra lengths of the local header, as they may differ from the
        // directory's. A header at 100 with a name of 8, an extra of 4 and 50 packed bytes ends at
        // 192.
        entry.data_end = entry.header + kLocalHeader + local_name + local_extra + entry.packed;
        directory.entries.push_back(std::move(entry));
    }
    std::stable_sort(directory.entries.begin(), directory.entries.end(),
                     [](const ZipDirectoryEntry& a, const ZipDirectoryEntry& b) { return a.header < b.header; });
    // Neighbours are enough: in this order, an entry that runs into a later one runs into the next
    // as well. Data ending just where the next header starts is no overlap.
    for (std::size_t i = 1; i < directory.entries.size(); ++i)
        if (directory.entries[i].header < directory.entries[i - 1].data_end)
            directory.overlapping = true;
    directory.read = true;
    return directory;
}

}  // namespace kitvane
