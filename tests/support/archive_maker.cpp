/*
 * Makes the archives that tests read, in two ways. make_archive goes through libarchive and can
 * hold links, devices and pipes as well as files and folders. make_stored_zip puts a zip together
 * byte by byte, which gives control over raw names, modes and overlapping entries. Both return
 * false when a step fails, and a file may then be left at the path.
 */
#include "support/archive_maker.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace kitvane::test {

QString made_suffix(MadeFormat format) {
    switch (format) {
    case MadeFormat::Zip:
        return QStringLiteral(".zip");
    case MadeFormat::SevenZip:
        return QStringLiteral(".7z");
    case MadeFormat::TarGz:
        return QStringLiteral(".tar.gz");
    case MadeFormat::TarXz:
        return QStringLiteral(".tar.xz");
    }
    // Reached only by a value outside the enum; the switch has no default.
    return {};
}

// Each step runs only while ok holds, so the first failure skips the rest up to the close and free
// at the end.
bool make_archive(const QString& path, MadeFormat format, const std::vector<MadeEntry>& entries,
                  const std::string& password) {
    archive* a = archive_write_new();
    bool ok = true;
    switch (format) {
    case MadeFormat::Zip:
        ok = archive_write_set_format_zip(a) == ARCHIVE_OK;
        break;
    case MadeFormat::SevenZip:
        ok = archive_write_set_format_7zip(a) == ARCHIVE_OK;
        break;
    case MadeFormat::TarGz:
        ok = archive_write_set_format_pax_restricted(a) == ARCHIVE_OK && archive_write_add_filter_gzip(a) == ARCHIVE_OK;
        break;
    case MadeFormat::TarXz:
        ok = archive_write_set_format_pax_restricted(a) == ARCHIVE_OK && archive_write_add_filter_xz(a) == ARCHIVE_OK;
        break;
    }
    // Options and passphrase have to be set before the archive is opened. The option is addressed
    // to the zip writer, so a password goes with MadeFormat::Zip.
    if (ok && !password.empty())
        ok = archive_write_set_options(a, "zip:encryption=zipcrypt") == ARCHIVE_OK &&
             archive_write_set_passphrase(a, password.c_str()) == ARCHIVE_OK;
    ok = ok && archive_write_open_filename(a, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    for (const MadeEntry& made : entries) {
        if (!ok)
            break;
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, made.name.c_str());
        // The mode for all kinds except folders, which replace it below.
        archive_entry_set_perm(e, 0644);
        archive_entry_set_mtime(e, 1700000000, 0);
        switch (made.kind) {
        case MadeEntry::Kind::File:
            archive_entry_set_filetype(e, AE_IFREG);
            // The size has to be known before the header is written, as the data follows it.
            archive_entry_set_size(e, made.data.size());
            break;
        case MadeEntry::Kind::Folder:
            archive_entry_set_filetype(e, AE_IFDIR);
            archive_entry_set_perm(e, 0755);
            break;
        case MadeEntry::Kind::Symlink:
            archive_entry_set_filetype(e, AE_IFLNK);
            archive_entry_set_symlink(e, made.link.c_str());
            break;
        case MadeEntry::Kind::Hardlink:
            // A hard link is a regular file entry that names its target and has no data of its
            // own, hence the size 0.
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_hardlink(e, made.link.c_str());
            archive_entry_set_size(e, 0);
            break;
        case MadeEntry::Kind::Device:
            archive_entry_set_filetype(e, AE_IFCHR);
            archive_entry_set_rdev(e, makedev(1, 3));
            break;
        case MadeEntry::Kind::Fifo:
            archive_entry_set_filetype(e, AE_IFIFO);
            break;
        }
        // A warning is a name the format cannot mark as UTF-8: it is written as its bytes.
        ok = archive_write_header(a, e) >= ARCHIVE_WARN;
        // The call returns the number of bytes taken, or a negative value on error, so a short
        // write fails too.
        if (ok && made.kind == MadeEntry::Kind::File && !made.data.isEmpty())
            ok = archive_write_data(a, made.data.constData(), size_t(made.data.size())) == made.data.size();
        archive_entry_free(e);
    }
    // The close stands first so that it runs after a failure as well. It writes the end of the
    // archive, so its own result counts.
    ok = archive_write_close(a) == ARCHIVE_OK && ok;
    archive_write_free(a);
    return ok;
}

namespace {

// The CRC-32 that zip uses, worked out bit by bit without a table. 0 - (crc & 1) is all ones when
// the low bit is set and 0 otherwise, so the polynomial is applied only for a set bit. Empty data
// gives 0.
quint32 crc32_of(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFF;
    for (const char c : bytes) {
        // Without the cast a byte such as 0xE9 could be sign-extended and change the upper 24
        // bits.
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// Low byte first, as zip wants its numbers: 0x1234 is written as 34 12. Higher bits of the value
// are dropped.
void put16(QByteArray& out, quint32 value) {
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}
void put32(QByteArray& out, quint32 value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// A local header (signature 0x04034b50) or a central one (0x02014b50) of a stored entry.
QByteArray header(bool central, const QByteArray& name, const QByteArray& data, unsigned mode, quint32 offset) {
    QByteArray out;
    put32(out, central ? 0x02014b50 : 0x04034b50);
    if (central)
        put16(out, (3 << 8) | 20);  // made on Unix
    put16(out, 20);                 // version needed
    put16(out, 0);                  // flags: no UTF-8 mark
    put16(out, 0);                  // stored
    put32(out, 0);                  // time and date
    put32(out, crc32_of(data));
    // Compressed and full size, which are the same for a stored entry.
    put32(out, quint32(data.size()));
    put32(out, quint32(data.size()));
    put16(out, quint32(name.size()));
    put16(out, 0);  // extra
    if (central) {
        put16(out, 0);  // comment
        put16(out, 0);  // disk
        put16(out, 0);  // internal attributes
        // The Unix mode, file type included, goes in the upper half: 0100644 is 0x81A4 and gives
        // 0x81A40000.
        put32(out, quint32(mode) << 16);
        put32(out, offset);
    }
    return out + name;
}

}  // namespace

// With overlap, only the last entry's own data is used. For names "a" and "b" and last data of 3
// bytes, b's header is 31 bytes, so a's data is 34 bytes and the body 65, with the headers at 0
// and 31.
bool make_stored_zip(const QString& path, const std::vector<StoredEntry>& entries, bool overlap) {
    QByteArray body;
    std::vector<QByteArray> datas(entries.size());
    std::vector<quint32> offsets(entries.size());
    if (overlap) {
        // From the last entry back: each one's data is all that follows its header.
        QByteArray rest = entries.empty() ? QByteArray() : entries.back().data;
        // Backwards because a header holds the size and CRC of its data, which here includes the
        // finished headers after it.
        for (std::size_t i = entries.size(); i-- > 0;) {
            datas[i] = rest;
            rest = header(false, entries[i].name, rest, entries[i].mode, 0) + rest;
        }
        body = rest;
        quint32 at = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            offsets[i] = at;
            // A local header is 30 fixed bytes and the name, and in this layout the next header
            // follows directly.
            at += quint32(30 + entries[i].name.size());
        }
    } else {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            datas[i] = entries[i].data;
            offsets[i] = quint32(body.size());
            body += header(false, entries[i].name, datas[i], entries[i].mode, 0) + datas[i];
        }
    }
    // Built last, since it repeats each entry's size and CRC and needs the offset of its local
    // header.
    QByteArray directory;
    for (std::size_t i = 0; i < entries.size(); ++i)
        directory += header(true, entries[i].name, datas[i], entries[i].mode, offsets[i]);
    QByteArray end;
    put32(end, 0x06054b50);
    put32(end, 0);  // disks
    put16(end, quint32(entries.size()));
    put16(end, quint32(entries.size()));
    put32(end, quint32(directory.size()));
    // The directory starts where the body ends, so the body's size is its offset.
    put32(end, quint32(body.size()));
    put16(end, 0);  // comment
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(body + directory + end) == body.size() + directory.size() + end.size();
}

}  // namespace kitvane::test
