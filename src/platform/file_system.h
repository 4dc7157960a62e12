#pragma once

#include <QString>

namespace kitvane {

// The file-system steps that moves and deletions are made of. Each returns 0 on success or the
// system's error number (errno) of the failure. The program uses SystemFileSystem; tests
// replace single steps to make them fail at a chosen point.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Renames within one file system, atomically replacing an existing file at `to`.
    // EXDEV when the two lie on different file systems.
    virtual int rename(const QString& from, const QString& to) = 0;
    // Copies the contents of `from` into a new file `to` (which must not exist yet) and flushes
    // it to the disk. On failure nothing is left at `to`.
    virtual int copy(const QString& from, const QString& to) = 0;
    // Deletes one file.
    virtual int remove(const QString& path) = 0;
    // Moves one file into the user's trash. ENOTSUP when there is no usable trash; the file
    // is then where it was.
    virtual int move_to_trash(const QString& path) = 0;
};

class SystemFileSystem : public FileSystem {
public:
    int rename(const QString& from, const QString& to) override;
    int copy(const QString& from, const QString& to) override;
    int remove(const QString& path) override;
    int move_to_trash(const QString& path) override;
};

// What a path names: whether anything is there, whether that is a folder, and which file it is.
struct FileState {
    bool exists = false;
    bool is_dir = false;
    quint64 device = 0;
    quint64 inode = 0;

    // Whether both name one and the same existing file (two names of one file, say).
    bool same_file_as(const FileState& other) const {
        return exists && other.exists && device == other.device && inode == other.inode;
    }
};
FileState state_of(const QString& path);

// Whether a place QFile::moveToTrash reported is really inside a trash folder:
// an absolute path ".../Trash/files/<name>", ".../.Trash/<uid>/files/<name>" or
// ".../.Trash-<uid>/files/<name>".
bool is_trash_place(const QString& path_in_trash);

}  // namespace kitvane
