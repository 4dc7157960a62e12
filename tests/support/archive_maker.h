#pragma once

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

namespace kitvane::test {

// An entry of an archive a test makes.
struct MadeEntry {
    enum class Kind { File, Folder, Symlink, Hardlink, Device, Fifo };
    std::string name;  // its name in the archive, as stored
    QByteArray data;   // File: its bytes
    Kind kind = Kind::File;
    std::string link;  // Symlink, Hardlink: what it points at
};

// Archive kinds libarchive writes.
enum class MadeFormat { Zip, SevenZip, TarGz, TarXz };

// The end of a file name of that kind: ".zip", ".7z", ".tar.gz", ".tar.xz".
QString made_suffix(MadeFormat format);

// Writes an archive of those entries at `path` with libarchive's writer; `password` encrypts a
// zip's entries. False where libarchive refused.
bool make_archive(const QString& path, MadeFormat format, const std::vector<MadeEntry>& entries,
                  const std::string& password = {});

// An entry of a zip written byte by byte (make_stored_zip), for what libarchive's writer will
// not make: a name of any bytes without the UTF-8 mark, any Unix kind, shared data.
struct StoredEntry {
    QByteArray name;
    QByteArray data;
    unsigned mode = 0100644;  // the Unix mode kept in the entry
};

// Writes a zip of those entries, stored (not compressed). Where `overlap`, every entry's data
// is the rest of the file after its own header: the headers of the entries after it and then
// the last entry's data, as in a bomb of overlapping entries.
bool make_stored_zip(const QString& path, const std::vector<StoredEntry>& entries, bool overlap = false);

}  // namespace kitvane::test
