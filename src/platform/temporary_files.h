#pragma once

#include <QString>

namespace kitvane {

// A move across file systems first copies the file to a hidden temporary name in the target's
// folder, ".kitvane-move-<process id>-<random>", and renames it into place when the copy is
// whole. A move cut off (the program killed during the copy) leaves that file behind; the next
// reading of the folder removes it (see folder_listing.h).

// A new temporary path in folder for a move in this process.
QString move_temporary_path(const QString& folder);

// Whether name (a bare file name's bytes) is a move's temporary file that no running move
// owns: one of our own pattern whose process has ended. Another program's files never match.
bool is_stale_move_temporary(const char* name);

}  // namespace kitvane
