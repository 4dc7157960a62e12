// Feeds arbitrary bytes to the archive reader as a .zip, .7z, .rar, .tar.gz or .tar.xz file
// (libarchive tells the kind by the bytes). Besides memory errors (AddressSanitizer) it checks
// that every entry not refused has a name whose bytes, whatever their encoding, hold no ".."
// part, no absolute start and no zero byte, and a base name that is a plain file name and not
// one of the program's temporary files'; and that an unpacking asking for every entry leaves
// nothing in the folder but hidden temporary files, and never writes beside the folder.
#include "addons/archive_reader.h"
#include "platform/path_bytes.h"
#include "platform/temporary_files.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

// Whether an entry's name may be unpacked, judged on its bytes alone.
bool is_safe(const kitvane::ArchiveEntry& entry) {
    const QByteArray path = kitvane::path_bytes(entry.path);
    const QByteArray name = kitvane::path_bytes(entry.name);
    if (path.contains('\0') || path.startsWith('/') || path.startsWith('\\'))
        return false;
    for (const QByteArray& part : QByteArray(path).replace('\\', '/').split('/'))
        if (part == "..")
            return false;
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\') &&
           !name.contains('\0') && !kitvane::is_temporary_name(entry.name);
}

}  // namespace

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
        if (entry.refused == kitvane::ArchiveEntry::Refused::No && !entry.folder && !is_safe(entry))
            std::abort();  // a name that leads out, or is not a plain file name, was let through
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
