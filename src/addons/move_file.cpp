#include "addons/move_file.h"

#include "platform/file_errors.h"
#include "platform/temporary_files.h"

#include <QFileInfo>

#include <cerrno>

namespace kitvane {

namespace {

QString folder_of(const QString& path) { return QFileInfo(path).absolutePath(); }

Status cannot_move(const QString& source, const QString& target, int error) {
    return Status::failure(QStringLiteral("Cannot move %1 to %2: %3.").arg(source, target, describe_reason(error)));
}

// A file about to be replaced goes into the trash first, where the trash takes it; where it
// does not, the file is replaced all the same.
void set_aside(const QString& target, const FileState& state, FileSystem& fs) {
    if (state.exists)
        (void)fs.move_to_trash(target);
}

MoveResult copy_across(const QString& source, const QString& target, const FileState& old_target, FileSystem& fs) {
    MoveResult result;
    const QString folder = folder_of(target);
    QString temp;
    int error = EEXIST;
    for (int attempt = 0; attempt < 8 && error == EEXIST; ++attempt) {
        temp = move_temporary_path(folder);
        error = fs.copy(source, temp);
    }
    if (error != 0) {
        // Whatever a failed copy left behind; never the target itself, and never a file that
        // stood at the temporary name before (EEXIST).
        if (error != EEXIST)
            (void)fs.remove(temp);
        result.status = cannot_move(source, target, error);
        return result;
    }
    set_aside(target, old_target, fs);
    if (const int renamed = fs.rename(temp, target); renamed != 0) {
        (void)fs.remove(temp);
        result.status = cannot_move(source, target, renamed);
        return result;
    }
    result.placed = true;
    // The new name must be on the disk before the only other copy goes.
    if (const int synced = fs.sync_folder(folder); synced != 0) {
        result.status = Status::failure(
            QStringLiteral("Copied %1 to %2, but cannot make sure it is on the disk: %3. The file is now in both folders.")
                .arg(source, target, describe_reason(synced)));
        return result;
    }
    if (const int removed = fs.remove(source); removed != 0) {
        result.status = Status::failure(
            QStringLiteral("Copied %1 to %2, but cannot delete %1: %3. The file is now in both folders.")
                .arg(source, target, describe_reason(removed)));
        return result;
    }
    result.source_removed = true;
    return result;
}

// A rename that failed for one of these may still succeed as copy, rename and delete: the
// source lies on another file system, or its folder may not be changed (the copy then
// happens and only the delete fails, as with any copy).
bool worth_copying(int error) { return error == EXDEV || error == EACCES || error == EPERM || error == EROFS; }

Status not_a_file(const QString& action, const QString& path, const FileState& state) {
    if (state.is_dir)
        return Status::failure(describe_errno(action, path, EISDIR));
    return Status::failure(QStringLiteral("Cannot %1 %2: it is not a regular file.").arg(action, path));
}

}  // namespace

MoveResult move_file(const QString& source, const QString& target, FileSystem& fs) {
    MoveResult result;
    if (source.isEmpty() || target.isEmpty()) {
        result.status = Status::failure(QStringLiteral("Cannot move a file: no file name was given."));
        return result;
    }
    const FileState from = state_of(source);
    if (!from.exists) {
        result.status = Status::failure(describe_errno(QStringLiteral("move"), source, ENOENT));
        return result;
    }
    if (!from.is_regular) {
        result.status = not_a_file(QStringLiteral("move"), source, from);
        return result;
    }
    const QString target_folder = folder_of(target);
    const FileState folder = state_of(target_folder);
    if (!folder.exists || !folder.is_dir) {
        result.status = Status::failure(
            QStringLiteral("Cannot move %1 to %2: the folder %3 does not exist.").arg(source, target, target_folder));
        return result;
    }
    const FileState to = state_of(target);
    if (to.exists && to.is_dir) {
        result.status = Status::failure(
            QStringLiteral("Cannot move %1 to %2: %2 is a folder, not a file.").arg(source, target));
        return result;
    }
    if (to.exists && !to.is_regular) {
        result.status = Status::failure(
            QStringLiteral("Cannot move %1 to %2: %2 is not a regular file.").arg(source, target));
        return result;
    }
    if (to.same_file_as(from)) {
        result.placed = true;  // the same file under two names: nothing to move
        return result;
    }

    // On one disk the rename does it all; across disks it fails at once, so the replaced file
    // is set aside only when the rename is to be tried.
    const bool one_disk = from.device == folder.device;
    if (one_disk)
        set_aside(target, to, fs);
    const int renamed = one_disk ? fs.rename(source, target) : EXDEV;
    if (renamed == 0) {
        result.placed = true;
        result.source_removed = true;
        return result;
    }
    if (!worth_copying(renamed)) {
        result.status = renamed == ENOENT ? Status::failure(describe_errno(QStringLiteral("move"), source, ENOENT))
                                          : cannot_move(source, target, renamed);
        return result;
    }
    return copy_across(source, target, one_disk ? state_of(target) : to, fs);
}

DeleteResult delete_addon_file(const QString& path, FileSystem& fs) {
    DeleteResult result;
    if (path.isEmpty()) {
        result.status = Status::failure(QStringLiteral("Cannot delete a file: no file name was given."));
        return result;
    }
    const FileState file = state_of(path);
    if (!file.exists) {
        result.status = Status::failure(describe_errno(QStringLiteral("delete"), path, ENOENT));
        return result;
    }
    if (!file.is_regular) {
        result.status = not_a_file(QStringLiteral("delete"), path, file);
        return result;
    }
    const int trashed = fs.move_to_trash(path);
    if (trashed == 0)
        return result;
    if (trashed != ENOTSUP) {
        result.trash_refused = trashed;
        return result;
    }
    result.status = delete_addon_file_for_good(path, fs);
    return result;
}

Status delete_addon_file_for_good(const QString& path, FileSystem& fs) {
    if (path.isEmpty())
        return Status::failure(QStringLiteral("Cannot delete a file: no file name was given."));
    const FileState file = state_of(path);
    if (file.exists && !file.is_regular)
        return not_a_file(QStringLiteral("delete"), path, file);
    if (const int removed = fs.remove(path); removed != 0)
        return Status::failure(describe_errno(QStringLiteral("delete"), path, removed));
    return Status::success();
}

}  // namespace kitvane
