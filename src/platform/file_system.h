#pragma once

#include <QString>

namespace kitvane {

// The file-system steps that moves and deletions are made of. Each returns 0 on success or the
// system's error number (errno) of the failure. The program uses SystemFileSystem; tests
// replace single steps to make them fail at a chosen point. Paths hold the exact bytes of the
// names (path_bytes.h).
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Renames within one file system, atomically replacing an existing file at `to`.
    // EXDEV when the two lie on different file systems.
    virtual int rename(const QString& from, const QString& to) = 0;
    // Copies the contents of the regular file `from` into a new file `to` (which must not exist
    // yet) and flushes it to the disk. On failure nothing is left at `to`.
    virtual int copy(const QString& from, const QString& to) = 0;
    // Deletes one file.
    virtual int remove(const QString& path) = 0;
    // Moves one file into the user's trash. ENOTSUP when this system has no trash; any other
    // error when the trash refused this file (ENAMETOOLONG for a name it cannot hold, EXDEV
    // for a disk without a trash of its own, EACCES, ...). The file is then where it was.
    virtual int move_to_trash(const QString& path) = 0;
    // Waits until the names in a folder (a rename into it) have reached the disk.
    virtual int sync_folder(const QString& folder) = 0;
};

class SystemFileSystem : public FileSystem {
public:
    int rename(const QString& from, const QString& to) override;
    int copy(const QString& from, const QString& to) override;
    int remove(const QString& path) override;
    int move_to_trash(const QString& path) override;
    int sync_folder(const QString& folder) override;
};

// What a path names: whether anything is there, whether that is a folder, and which file it is.
struct FileState {
    bool exists = false;
    bool is_dir = false;
    bool is_regular = false;  // a regular file, or a link to one: not a folder, pipe, device or socket
    quint64 device = 0;
    quint64 inode = 0;

    // Whether both name one and the same existing file (two names of one file, say).
    bool same_file_as(const FileState& other) const {
        return exists && other.exists && device == other.device && inode == other.inode;
    }
};
FileState state_of(const QString& path);

// Whether a place in the trash is really inside a trash folder:
// an absolute path ".../Trash/files/<name>", ".../.Trash/<uid>/files/<name>" or
// ".../.Trash-<uid>/files/<name>".
bool is_trash_place(const QString& path_in_trash);

}  // namespace kitvane
