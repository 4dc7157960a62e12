#pragma once

#include "platform/file_system.h"
#include "platform/status.h"

#include <QString>

namespace kitvane {

// What a move did.
struct MoveResult {
    Status status = Status::success();
    bool placed = false;          // the file's contents are at the target
    bool source_removed = false;  // the file is no longer at the source
};

// Moves the file at `source` to `target`, replacing a file already there.
//
// On one file system this is a rename: atomic and instant whatever the size. Across file
// systems (or where the source's folder may not be changed) the file is copied to a temporary
// hidden name in the target's folder, renamed into place, and only then is the source deleted.
// At every point of failure each file's contents are whole in at least one of the two places:
// a failed copy or rename leaves the source and any old target untouched; a failed delete of
// the source leaves the file in both places.
//
// Fails, with the file named and the reason in plain words, when the source is missing or not
// a file, the target's folder is missing or not a folder, or the target is a folder.
// Moving a file onto itself succeeds and changes nothing.
MoveResult move_file(const QString& source, const QString& target, FileSystem& fs);

// Deletes an add-on file: into the user's trash where there is one, else for good.
Status delete_addon_file(const QString& path, FileSystem& fs);

}  // namespace kitvane
