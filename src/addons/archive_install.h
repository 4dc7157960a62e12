#pragma once

#include "addons/archive_reader.h"
#include "addons/install.h"
#include "platform/file_system.h"
#include "platform/status.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kitvane {

// What an install from an archive did.
struct ArchiveInstallResult {
    // An entry that was not unpacked: refused for what it is, or failed on its own.
    struct Refusal {
        QString path;  // its name in the archive
        ArchiveEntry::Refused why = ArchiveEntry::Refused::No;
        Status status = Status::success();  // why == No: what failed
    };

    // The archive as a whole: it could not be read, is damaged or encrypted, the destination is
    // no folder, or the unpacking was cancelled. Nothing was installed from it then.
    Status status = Status::success();
    QString archive;
    QString destination;
    // Each entry unpacked, as an install of its own file went (install.h): `source` is the
    // archive's path and the entry's name in it, `target` the file it became.
    std::vector<InstallResult> installed;
    std::vector<Refusal> refused;
    QString notes;  // the archive's readme as text (the record format's decoding), else empty
    bool started = false;  // it runs as a job: what became of it comes when it is done
    bool cancelled = false;

    int placed() const;
};

// Installs the entries named in `entries` (names in the archive) of `archive` into the folder
// `destination_text`: each is unpacked into a hidden temporary file there (unpack_archive) and
// then installed as a file chosen by itself is (install()): the same checks, the same trash for
// a file of that name already there, a rename that replaces nothing. The archive stays as it is.
// `watch` follows the archive's bytes read and may stop the unpacking.
ArchiveInstallResult install_from_archive(const QString& archive, const QStringList& entries,
                                          const QString& destination_text, FileSystem& fs,
                                          const CopyWatch& watch = {});

}  // namespace kitvane
