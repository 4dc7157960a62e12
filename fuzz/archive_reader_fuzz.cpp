// Feeds arbitrary bytes to the archive reader as a .zip, .7z, .rar, .tar.gz or .tar.xz file
// (libarchive tells the kind by the bytes). Besides memory errors (AddressSanitizer) it checks
// that an unpacking asking for every entry leaves nothing in the folder but hidden temporary
// files of regular files, each named by a plain name, and never writes beside the folder.
#include "addons/archive_reader.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir root;
    const QString archive = root.path() + QStringLiteral("/input.zip");
    const QString folder = root.path() + QStringLiteral("/out");
    QDir().mkpath(folder);
    {
        QFile file(archive);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const kitvane::ArchiveListing listing = kitvane::list_archive(archive);
    QStringList wanted;
    for (const kitvane::ArchiveEntry& entry : listing.entries) {
        if (entry.refused == kitvane::ArchiveEntry::Refused::No && !entry.folder &&
            (entry.name.isEmpty() || entry.name == QStringLiteral("..") || entry.name.contains(QLatin1Char('/'))))
            std::abort();  // a name that is not a plain file name was let through
        wanted << entry.path;
    }
    const kitvane::ArchiveUnpack unpacked = kitvane::unpack_archive(archive, wanted, folder);
    if (!unpacked.status && QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size() != 0)
        std::abort();  // a failed unpacking leaves no temporary file
    if (unpacked.readme.size() > kitvane::kLongestReadme)
        std::abort();
    for (const kitvane::UnpackedEntry& entry : unpacked.entries) {
        if (!entry.temporary.isEmpty() && !entry.temporary.startsWith(folder + QStringLiteral("/.kitvane-move-")))
            std::abort();
        if (!entry.temporary.isEmpty())
            QFile::remove(entry.temporary);
    }
    if (QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size() != 2)
        std::abort();  // only the input and the folder
    if (QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size() != 0)
        std::abort();
    return 0;
}
