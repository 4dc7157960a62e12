#pragma once

#include "platform/file_system.h"
#include "platform/status.h"

#include <QByteArray>
#include <QString>

namespace kitvane {

// What the trash held for a file this program put into it, taken right after: the file there
// and the record the trash wrote of where it came from and when (its .trashinfo). The trash may
// be emptied meanwhile and another file of that name put into it, at the same place.
struct TrashEntry {
    FileState file;
    QByteArray info;
};

// The entry the trash holds at `in_trash` now.
TrashEntry trash_entry_at(const QString& in_trash);

// Whether the trash still holds at `in_trash` the entry `put` was taken of: the same file (its
// disk, inode and size) with the same record. Fails, naming `original`, where it holds another;
// an entry no longer there is left to take_back_from_trash to say.
Status check_trash_entry(const QString& in_trash, const TrashEntry& put, const QString& original);

}  // namespace kitvane
