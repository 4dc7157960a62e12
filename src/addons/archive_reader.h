#pragma once

#include "platform/file_system.h"
#include "platform/status.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace kitvane {

// Archives an add-on may come in: .zip, .7z, .rar, .tar.gz (.tgz) and .tar.xz (.txz), by the
// end of the file's name. A zip-format add-on of the game's own (.pk3 and the like) is an
// add-on, not an archive to unpack.
bool is_archive_name(const QString& path);
// An archive to unpack: a regular file of such a name whose first bytes are those of a zip, 7z,
// RAR, gzip or xz file. A file named so that holds anything else is an add-on of its own, as
// any other file is installed whole; a damaged archive keeps its first bytes, and is named as
// damaged when it is read.
bool is_archive(const QString& path);

// One entry of an archive as its header tells it.
struct ArchiveEntry {
    // Why an entry is never unpacked.
    enum class Refused {
        No,
        Outside,   // an absolute name, or a ".." part: it would land outside the folder
        Link,      // a symbolic or hard link
        Special,   // a device, a pipe or a socket
        TooLarge,  // it unpacks to more than kLargestEntry, or to more than kMostInflation times
                   // the bytes it takes in the archive
        Reserved,  // its base name is one of the program's own temporary files' (temporary_files.h)
        BadName,   // its name cannot be read, or holds a zero byte
    };

    QString path;  // the name in the archive (path_bytes.h: its exact bytes, whatever their encoding)
    QString name;  // the base name: the name it gets in the destination folder
    qint64 size = -1;  // the unpacked size the header gives; -1 where it gives none
    bool folder = false;
    Refused refused = Refused::No;
    bool readme = false;  // a .txt, a .md or a readme* file
    bool addon = false;   // what is installed unless the user says otherwise: neither text, a
                          // picture, a folder nor refused
};

inline constexpr qint64 kLargestEntry = qint64(4) << 30;
inline constexpr qint64 kMostInflation = 100;
// The notes taken from a readme are its first bytes only.
inline constexpr qsizetype kLongestReadme = 64 * 1024;

// The entries of an archive, in the archive's order. An archive that cannot be read, is damaged,
// holds an encrypted entry or an encrypted list of entries, or is a zip whose entries share
// their data fails, the message naming the archive and what is wrong.
struct ArchiveListing {
    Status status = Status::success();
    std::vector<ArchiveEntry> entries;
};
ArchiveListing list_archive(const QString& archive);

// An entry unpacked into a hidden temporary file of the destination folder, or refused.
struct UnpackedEntry {
    QString path;       // the entry's name in the archive
    QString name;       // its base name
    QString temporary;  // where its bytes are, while not yet placed; empty where refused or failed
    ArchiveEntry::Refused refused = ArchiveEntry::Refused::No;
    Status status = Status::success();  // a failure of this entry alone (a write that failed)
};

// What unpack_archive did. Where `status` failed (a damaged or encrypted archive, a cancel, a
// folder that cannot be written) no temporary file is left and nothing is to be placed.
struct ArchiveUnpack {
    Status status = Status::success();
    bool cancelled = false;
    std::vector<UnpackedEntry> entries;
    QByteArray readme;  // the first kLongestReadme bytes of the archive's first readme
};

// Unpacks the entries named in `wanted` (their paths in the archive) into hidden temporary files
// in `folder` (temporary_files.h), each by its base name and never elsewhere: an entry with an
// absolute name or a ".." part, a link, a device or a pipe is refused, and so is one that writes
// more than kLargestEntry bytes or kMostInflation times what it takes in the archive (counted
// while it is written, whatever its header says). The archive as a whole fails, leaving nothing,
// where what its entries unpack to in all goes beyond kMostInflation times the archive's size
// (or 64 MiB where that is more) or beyond the free space of the folder's disk: judged from the
// sizes its headers give before anything is written (a zip's directory gives them all at once),
// and from the bytes written while they are written. The first readme is read too, whether
// wanted or not. `watch` is told the archive's bytes read so far and stops the unpacking where it says
// false.
ArchiveUnpack unpack_archive(const QString& archive, const QStringList& wanted, const QString& folder,
                             const CopyWatch& watch = {});

// The entry's refusal and kind from its name and type alone (the listing and the unpacking agree).
void judge_entry(ArchiveEntry& entry);

}  // namespace kitvane
