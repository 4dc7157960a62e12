#pragma once

#include <QByteArray>
#include <QString>

#include <ctime>

namespace kitvane {

// The program's own temporary files, hidden, each in the folder of the file it will become and
// named for the process that owns it:
//   ".kitvane-move-<process id>-<random>"  a move's copy across file systems, renamed into
//                                          place when it is whole (move_file.h);
//   ".kitvane-save-<process id>-<random>"  a file being saved, renamed over the file it
//                                          replaces when it is whole (replacement_file.h).
// The process id is in decimal, the random part in base 36: at most 38 bytes in all, whatever
// the length of the file's own name.
//
// A program killed half way leaves such a file behind. It is removed when its folder is next
// read: by every listing of a folder (folder_listing.h), and by the first read or save of a
// file in a folder in each run (remove_stale_temporaries_once).
//
// Earlier versions named these files ".kitvane-move-<random>" and ".kitvane-save-<six
// letters or digits>", without the process. No process of this version makes such names, but an
// earlier version may still be running beside it: they are removed only once they have not been
// written to for a day, which no move or save still at work lets happen.

// No install, drop or archive ever makes a file of such a name (install.h refuses it): so a
// file of our pattern is one of ours, and the cleanup below never removes an add-on. The proof
// is in the name alone, for it holds on every file system a game folder may be on: an extended
// attribute is not kept by vfat, exFAT or tmpfs on older kernels, and a mark inside the file
// would change the bytes of the add-on it holds.

// Whether `name` (a bare file name's bytes) is of the pattern of our temporary files, of this
// version or of an earlier one, whoever made it and whether or not it is stale.
bool is_temporary_name(const char* name);
bool is_temporary_name(const QString& name);

// A new temporary path in folder for a move in this process.
QString move_temporary_path(const QString& folder);
// A new bare name for a file saved by this process.
QByteArray save_temporary_name();

// How long an earlier version's temporary file stays untouched before it counts as stale.
inline constexpr std::time_t kUnnamedTemporaryAge = 24 * 60 * 60;

// Whether `name` (a bare file name's bytes) in the open folder `folder_fd` is one of our own
// temporary files that nothing will finish: of our pattern, a regular file, and either owned by
// a process that has ended or an earlier version's that was left alone for a day. Another
// program's files never match.
bool is_stale_temporary(int folder_fd, const char* name);

// Removes the stale temporary files of a folder (its path's bytes); returns how many went.
int remove_stale_temporaries(const QByteArray& folder);

// As remove_stale_temporaries, the first time this is asked for that folder in this process;
// nothing after that. A folder that is only read and saved into (the info folder, the program
// folder, a profile's folder) is so read whole once a run, however often its files are.
void remove_stale_temporaries_once(const QByteArray& folder);
// The same for the folder holding the file at `path`.
void remove_stale_temporaries_beside(const QString& path);

}  // namespace kitvane
