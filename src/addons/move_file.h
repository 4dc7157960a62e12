#pragma once

#include "platform/file_system.h"
#include "platform/status.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kitvane {

// What a move did.
struct MoveResult {
    // Why a move stopped with every file kept as it was, where the window may want to say more
    // than the message.
    enum class Stop {
        None,
        StillBeingWritten,  // the source changed while it was copied: it is kept, no copy is left
        TargetKept,         // the trash would not take the file of that name at the target: both kept
        Cancelled,          // the copy was stopped (the watch said so): the source is kept, no copy is left
        NameTaken,          // another file has the target's name, which this move may not replace: nothing was done
        OriginalKept,       // no lease could be had on a source written to moments ago: it was copied and kept (placed)
    };

    Status status = Status::success();
    bool placed = false;          // the file's contents are at the target
    bool source_removed = false;  // the file is no longer at the source
    Stop stop = Stop::None;
    QString replaced_in_trash;  // where the file that stood at the target went into the trash
};

// Moves the file at `source` to `target`, replacing a file already there: the replaced file goes
// into the user's trash first, and where the trash does not take it the move stops and keeps
// both files (Stop::TargetKept). Nothing is ever replaced in place: the file is put at its new
// name by a rename that replaces nothing, so a file that appears at that name during the move
// (another program putting it there) is taken as one that stood there before, and goes into the
// trash first too.
//
// On one file system this is a rename: atomic and instant whatever the size. Across file
// systems (or where the source's folder may not be changed) the file is copied to a temporary
// hidden name in the target's folder (temporary_files.h), renamed into place, the target's
// folder synced, and only then is the source deleted. A source that changes while it is copied
// is still being written by another program: its copy is removed, the source kept whole
// (Stop::StillBeingWritten). So is a source another program has open for writing: the copy
// holds a read lease on it (read_lease.h) from its start until the source is gone, and a
// source that cannot be leased because a writer has it open is not copied at all, while one
// opened for writing during the move breaks the lease and stays whole where it was (its
// writer waits only until the move sees that). Where no lease can be had (another user's
// file, a file system without leases), a source written to in the last few seconds is copied
// but kept where it was (Stop::OriginalKept, with the file then in both folders).
// A rename on one file system takes no lease: it moves the very file, which a writer goes on
// writing whole at its new name. At every point of failure each file's contents are whole in at
// least one of the two places (or, for a replaced file, in the trash): a failed copy or rename
// leaves the source and any old target untouched; a failed delete of the source leaves the file
// in both places.
//
// A symbolic link is moved as a link that leads to the same file from its new folder: a new
// link is made there (a relative one pointing the way from the new folder) and the old one
// removed. A link that leads nowhere, or onto the file it points at, is not moved.
//
// Only a regular file (or a link to one) is moved, and only over one: fails at once, with the
// file named and the reason in plain words, when the source is missing or is a folder, a pipe,
// a device or a socket, the target's folder is missing or not a folder, or the target is
// anything but a regular file. Moving a file onto itself succeeds and changes nothing.
//
// A copy across file systems tells `watch` the bytes copied after each piece; where it says
// false the copy stops and is removed, the source kept (Stop::Cancelled).
//
// A move that may not replace a file (`may_replace` false: a move taken back or done again)
// puts its file at the target only where no other file has that name, by the same rename that
// replaces nothing: a file found there, before the move or appearing at any point of it, is
// left as it is, and so is the source, with no copy left (Stop::NameTaken).
MoveResult move_file(const QString& source, const QString& target, FileSystem& fs, const CopyWatch& watch = {},
                     bool may_replace = true);

// Moves the files `names` from one folder into another, each as move_file moves it, with the
// folders looked at once for all: where the names are more than a small part of the
// `folder_size` names of `from_folder` and both folders lie on one file system, the names that
// folder marks as plain regular files are renamed without a look at each file (a rename that
// replaces nothing, so a name taken at the target still goes the way of move_file); every other
// name goes through move_file. A name whose `may_replace` is false (a move taken back) is never
// put in the place of another file: it stays, with Stop::NameTaken. One result per name, in order;
// a failure stops none of the others.
std::vector<MoveResult> move_files_within(const QString& from_folder, const QString& to_folder, const QStringList& names,
                                          const std::vector<bool>& may_replace, qsizetype folder_size, FileSystem& fs);

// Whether moving `source` into the folder `target_folder` copies its bytes (the two lie on
// different file systems), rather than renaming it in an instant.
bool move_copies(const QString& source, const QString& target_folder);

// Puts a file the trash took (at `in_trash`) back at `original`, and removes what the trash
// kept of where it came from. Never replaces anything: where a name stands at `original`, or
// the folder is gone, nothing is done and the failure says why.
Status take_back_from_trash(const QString& in_trash, const QString& original, FileSystem& fs);

// What became of an add-on file to delete.
struct DeleteResult {
    Status status = Status::success();  // a failure of the delete itself
    QString in_trash;                   // where the trash put the file
    int trash_refused = 0;  // the trash would not take the file (its errno): nothing was done

    bool ok() const { return status.ok() && trash_refused == 0; }
    explicit operator bool() const { return ok(); }
};

// Deletes an add-on file into the user's trash. Where the trash refuses this file (another
// disk, no permission, a name too long, no trash for this user at all: ENOTSUP), nothing is done
// and trash_refused says why, for the caller to ask whether to delete it for good. A file on a
// read-only disk, which could not be deleted for good either, fails at once.
DeleteResult delete_addon_file(const QString& path, FileSystem& fs);

// Deletes an add-on file for good, without the trash.
Status delete_addon_file_for_good(const QString& path, FileSystem& fs);

}  // namespace kitvane
