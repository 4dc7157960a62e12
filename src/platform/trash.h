#pragma once

#include <QByteArray>

namespace kitvane {

// Moves the file at path (its exact bytes; the file itself, a link as a link) into the user's
// trash as the freedesktop.org trash lays it out: the home trash under the user's data folder
// for a file on that disk, else the trash at the top of the file's own disk, made as needed.
//
// The home trash ($XDG_DATA_HOME/Trash, with files/ and info/) is made where it is missing, with
// the data folder itself (~/.local/share on a fresh account), each folder made mode 0700.
//
// Returns 0 when the file is in the trash; ENOTSUP when this user has no trash (no absolute data
// folder, or a missing one and no home folder to make it in); otherwise the reason the trash refused this file, with the file left
// where it was: ENAMETOOLONG for a name the trash cannot hold, EACCES or EROFS for a trash that
// cannot be made or written, EEXIST when the trash holds too many files of that name already.
// Every attempt is bounded: no name is tried more than a fixed number of times.
// `placed`, where given, learns where in the trash the file lies.
int move_into_trash(const QByteArray& path, QByteArray* placed = nullptr);

// The .trashinfo file that goes with a file at `in_trash` ("<trash>/files/<name>"), or nothing
// where that is no place in a trash.
QByteArray trash_info_of(const QByteArray& in_trash);

}  // namespace kitvane
