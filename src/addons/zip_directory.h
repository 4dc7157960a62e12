#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace kitvane {

// The central directory of a zip file, read by itself: what libarchive does not tell, namely
// each entry's name as its exact bytes, its kind as a Unix system stored it, and where its data
// lies in the file, which shows entries that share their data (a bomb of overlapping entries
// unpacks a few megabytes into gigabytes).
struct ZipDirectoryEntry {
    QByteArray name;        // the name in the entry's own (local) header, as stored
    qint64 header = 0;      // where the local header starts
    qint64 data_end = 0;    // just past the entry's packed data
    qint64 packed = 0;      // the packed size
    qint64 size = 0;        // the unpacked size
    unsigned mode = 0;      // the Unix mode (type and permissions) where a Unix system made it, else 0
};

struct ZipDirectory {
    bool read = false;         // a directory was found and every entry of it read
    bool overlapping = false;  // two entries' data overlap, or an entry's data runs into another's header
    std::vector<ZipDirectoryEntry> entries;  // by the place of their local headers, as libarchive reads them
};

// Reads the zip file at `path`. `read` stays false where the file has no readable directory (not
// a zip, damaged, or with more than kMostZipEntries entries): libarchive is left to judge it.
ZipDirectory read_zip_directory(const QString& path);

inline constexpr qint64 kMostZipEntries = 1'000'000;

}  // namespace kitvane
