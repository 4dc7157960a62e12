/*
 * Turns one archive into separate file installs: the whole archive is unpacked to temporary files
 * first, then each goes through install() in turn, so a failure of the archive itself comes before
 * any file is placed.
 */
#include "addons/archive_install.h"

#include "platform/file_path.h"
#include "platform/path_bytes.h"
#include "records/text_codec.h"

#include <unistd.h>

namespace kitvane {

int ArchiveInstallResult::placed() const {
    int count = 0;
    for (const InstallResult& one : installed)
        count += one.placed ? 1 : 0;
    return count;
}

ArchiveInstallResult install_from_archive(const QString& archive, const QStringList& entries,
                                          const QString& destination_text, FileSystem& fs, const CopyWatch& watch) {
    ArchiveInstallResult result;
    result.archive = archive;
    result.destination = destination_text;
    // Checked under the archive's own file name, since no entry has been read yet; a failure here
    // returns before anything is unpacked.
    result.status = check_install(archive, FilePath(archive).file_name(), destination_text);
    if (!result.status)
        return result;
    ArchiveUnpack unpacked = unpack_archive(archive, entries, destination_text, watch);
    result.cancelled = unpacked.cancelled;
    // unpack_archive has already unlinked its temporary files when it fails, so none are left to
    // remove here.
    if (!unpacked.status) {
        result.status = std::move(unpacked.status);
        return result;
    }
    if (!unpacked.readme.isEmpty())
        result.notes = decode_text(unpacked.readme);
    for (UnpackedEntry& entry : unpacked.entries) {
        // No temporary file means the entry was refused or failed alone; the others still go on.
        if (entry.temporary.isEmpty()) {
            result.refused.push_back({entry.path, entry.refused, std::move(entry.status)});
            continue;
        }
        const QString shown_source = FilePath(archive).joined(entry.path).text();
        InstallResult one = install(entry.temporary, entry.name, destination_text, fs);
        // A file not placed would otherwise stay behind in the destination under its hidden
        // temporary name.
        if (!one.placed)
            ::unlink(path_bytes(entry.temporary).constData());
        // The message may name the temporary file, which the user never chose, so the entry's
        // place in the archive is put in instead.
        if (!one.status)
            one.status = Status::failure(QString(one.status.message()).replace(entry.temporary, shown_source));
        one.source = shown_source;
        result.installed.push_back(std::move(one));
    }
    return result;
}

}  // namespace kitvane
