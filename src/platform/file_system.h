#pragma once

#include "platform/file_errors.h"
#include "platform/read_lease.h"

#include <QString>

#include <functional>
#include <optional>

namespace kitvane {

// Called after each piece of a copy reached its new file, with the bytes copied so far.
using CopyProgress = std::function<void(qint64 copied)>;
// The same, for one who may stop the copy: false stops it (ECANCELED), leaving no copy.
using CopyWatch = std::function<bool(qint64 copied)>;

// The file-system steps that moves and deletions are made of. Each returns 0 on success or the
// system's error number (errno) of the failure. The program uses SystemFileSystem; tests
// replace single steps to make them fail at a chosen point. Paths hold the exact bytes of the
// names (path_bytes.h).
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Renames within one file system, never replacing anything: EEXIST when a name stands at `to`
    // already (a file that appeared there a moment ago too). EXDEV when the two lie on different
    // file systems.
    virtual int rename(const QString& from, const QString& to) = 0;
    // Copies the contents of the regular file `from` into a new file `to` (which must not exist
    // yet) and flushes it to the disk. kStillBeingWritten when the source changed while it was
    // copied (file_errors.h); ECANCELED when `watch` said to stop. On failure nothing is left at
    // `to`.
    virtual int copy(const QString& from, const QString& to, const CopyWatch& watch = {}) = 0;
    // Deletes one file (a link itself, not what it points at).
    virtual int remove(const QString& path) = 0;
    // Moves one file into the user's trash. ENOTSUP when this system has no trash; any other
    // error when the trash refused this file (ENAMETOOLONG for a name it cannot hold, EXDEV
    // for a disk without a trash of its own, EACCES, ...). The file is then where it was.
    // `in_trash`, where given, learns where the trash put it.
    virtual int move_to_trash(const QString& path, QString* in_trash = nullptr) = 0;
    // Waits until the names in a folder (a rename into it) have reached the disk.
    virtual int sync_folder(const QString& folder) = 0;
    // Makes a symbolic link at `at` that holds `link_text`; EEXIST when a name stands there.
    virtual int make_link(const QString& link_text, const QString& at) = 0;
    // Waits until what was written to the file at `path` has reached the disk.
    virtual int sync_file(const QString& path) = 0;
    // Whether `path` names an existing folder, links followed. On a network folder that no
    // longer answers this may wait a long time: the window never asks it on its own thread.
    virtual bool is_folder(const QString& path) = 0;
    // Takes a read lease on the file at `path` (read_lease.h), which a move holds while it copies
    // the file and until the original is gone.
    virtual ReadLease lease_for_reading(const QString& path) { return ReadLease::take(path); }
};

class SystemFileSystem : public FileSystem {
public:
    int rename(const QString& from, const QString& to) override;
    int copy(const QString& from, const QString& to, const CopyWatch& watch = {}) override;
    int remove(const QString& path) override;
    int move_to_trash(const QString& path, QString* in_trash = nullptr) override;
    int sync_folder(const QString& folder) override;
    int make_link(const QString& link_text, const QString& at) override;
    int sync_file(const QString& path) override;
    bool is_folder(const QString& path) override;
};



// The copy of SystemFileSystem::copy. The source is opened once and read through that one
// descriptor; once the copy is on the disk, the source must still be the file that was opened,
// with the size, modification and change times it had then, and every byte of it copied.
// Where anything changed (another program is still writing the file, or put another file in
// its place), the copy is removed and kStillBeingWritten returned.
// A `watch` that says false stops the copy: its file is removed and ECANCELED returned.
int copy_file(const QString& from, const QString& to, const CopyProgress& progress = {}, const CopyWatch& watch = {});

// What a path names: whether anything is there, whether that is a folder, and which file it is.
struct FileState {
    bool exists = false;
    bool is_dir = false;
    bool is_regular = false;  // a regular file, or a link to one: not a folder, pipe, device or socket
    bool is_link = false;     // a symbolic link (only name_state_of tells)
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified_ns = 0;  // modification time, in nanoseconds
    qint64 changed_ns = 0;   // change time of the file's data or attributes, in nanoseconds
    int error = 0;           // where nothing is there: why not (ENOENT, EACCES, ENOTDIR, ...)

    // Whether both name one and the same existing file (two names of one file, say).
    bool same_file_as(const FileState& other) const {
        return exists && other.exists && device == other.device && inode == other.inode;
    }
    // Whether this is the same file as `before`, with nothing written to it or changed since.
    bool unchanged_since(const FileState& before) const {
        return same_file_as(before) && size == before.size && modified_ns == before.modified_ns &&
               changed_ns == before.changed_ns;
    }
};
// What the path leads to, links followed.
FileState state_of(const QString& path);
// What stands at the name itself: a symbolic link is a link (is_link), whether or not it leads
// anywhere.
FileState name_state_of(const QString& path);

// The text a symbolic link holds, or nothing when path is no link.
std::optional<QString> link_text_of(const QString& path);
// The absolute path with every link, "." and ".." resolved, or nothing when it leads nowhere.
std::optional<QString> real_path_of(const QString& path);

// Whether a place in the trash is really inside a trash folder:
// an absolute path ".../Trash/files/<name>", ".../.Trash/<uid>/files/<name>" or
// ".../.Trash-<uid>/files/<name>".
bool is_trash_place(const QString& path_in_trash);

}  // namespace kitvane
