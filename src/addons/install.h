#pragma once

#include "addons/move_file.h"
#include "platform/file_system.h"
#include "platform/status.h"

#include <QString>

namespace kitvane {

// What an install did.
struct InstallResult {
    Status status = Status::success();
    QString source;  // the file chosen
    QString target;  // the file it became (or was to become): the folder joined with the name
    bool placed = false;          // the file is at target
    bool source_removed = false;  // the file is no longer at source
    // Why it stopped with both files kept: the file chosen is still being written, or the trash
    // would not take the file of that name in the folder (move_file.h).
    MoveResult::Stop stop = MoveResult::Stop::None;
    QString replaced_in_trash;  // where the file of that name in the folder went
    bool started = false;       // it runs as a job: what became of it comes when it is done
};

// Moves the file at source_path into the folder named by destination_text (used as typed;
// a separator is added only where it does not already end with one), under source_name,
// replacing a file of that name there (which goes into the trash first). It is a move as in move_file: a failure leaves the file
// whole in one place at least, and where only the removal of the source failed, in both.
// Fails when a text is empty, the name is not a plain file name or is one of our temporary
// files' (temporary_files.h), the destination is not an existing folder, or the move fails.
// A `watch` follows a copy across disks and may stop it (move_file).
InstallResult install(const QString& source_path, const QString& source_name, const QString& destination_text,
                      FileSystem& fs, const CopyWatch& watch = {});
// The checks of install() alone, before any file is touched: a failed status, or success.
Status check_install(const QString& source_path, const QString& source_name, const QString& destination_text);

}  // namespace kitvane
