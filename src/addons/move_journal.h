#pragma once

#include "addons/move_file.h"
#include "platform/file_system.h"

#include <QString>
#include <QStringList>

namespace kitvane {

// The moves onto another disk in flight, noted beside the program's own files so that a move
// cut short (the program killed, the machine gone down) between publishing its copy and
// deleting its source is finished at the next start rather than leaving the add-on in both
// folders.
//
// Each move has an entry of its own, a small file in the journal's folder naming its source and
// its target (as bytes), written and synced before the copy starts and removed once the move is
// over, whatever became of it. An entry found at the start is a move cut short:
// - its source gone: the move was over; the entry goes;
// - its target holds a file byte for byte the same as its source (the copy was published): the
//   move is finished, the source deleted;
// - anything else (no copy at the target, or one that differs): both files are left as they
//   are, the entry goes;
// - an entry that cannot be read as one: no file is touched, the entry goes.
// A journal that cannot be written (its folder not writable, a full disk) lets the move go on
// without its entry.
class MoveJournal {
public:
    // The journal kept in `folder`, made where needed.
    explicit MoveJournal(QString folder);

    const QString& folder() const { return folder_; }

    // Notes the move from `source` to `target`, on the disk once this returns; the entry's path,
    // or the empty text where it could not be written.
    QString note(const QString& source, const QString& target, FileSystem& fs) const;
    // The move noted at `entry` is over.
    void forget(const QString& entry, FileSystem& fs) const;

    // What the start found of moves cut short, by their file names.
    struct Finished {
        QStringList finished;  // the copy matched the source: the source was deleted
        QStringList kept;      // the copy differs from the source, or the source could not be deleted: both kept
        int unreadable = 0;    // entries that could not be read: nothing was touched for them

        bool empty() const { return finished.isEmpty() && kept.isEmpty() && unreadable == 0; }
    };
    // Finishes each move the journal holds, as the class says, and empties it.
    Finished finish_cut_short(FileSystem& fs) const;

private:
    QString folder_;
};

// Moves as move_file does, noting the move in `journal` while it is in flight where it copies
// (the two lie on different disks).
MoveResult move_file_noted(const MoveJournal& journal, const QString& source, const QString& target, FileSystem& fs,
                           const CopyWatch& watch = {}, bool may_replace = true);

}  // namespace kitvane
