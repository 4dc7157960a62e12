#include "addons/move_file.h"

#include "platform/file_errors.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

namespace kitvane {

namespace {

QString folder_of(const QString& path) { return QFileInfo(path).absolutePath(); }

Status cannot_move(const QString& source, const QString& target, int error) {
    return Status::failure(QStringLiteral("Cannot move %1 to %2: %3.").arg(source, target, describe_reason(error)));
}

// A hidden name in the target's folder for the copy that is not in place yet; hidden names
// never show in the lists.
QString temporary_name(const QString& target) {
    const QString folder = folder_of(target);
    return folder + QStringLiteral("/.kitvane-move-") +
           QString::number(QRandomGenerator::global()->generate64(), 36);
}

MoveResult copy_across(const QString& source, const QString& target, FileSystem& fs) {
    MoveResult result;
    QString temp;
    int error = EEXIST;
    for (int attempt = 0; attempt < 8 && error == EEXIST; ++attempt) {
        temp = temporary_name(target);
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
    if (const int renamed = fs.rename(temp, target); renamed != 0) {
        (void)fs.remove(temp);
        result.status = cannot_move(source, target, renamed);
        return result;
    }
    result.placed = true;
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
    if (from.is_dir) {
        result.status = Status::failure(describe_errno(QStringLiteral("move"), source, EISDIR));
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
    if (to.same_file_as(from)) {
        result.placed = true;  // the same file under two names: nothing to move
        return result;
    }

    const int renamed = fs.rename(source, target);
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
    return copy_across(source, target, fs);
}

Status delete_addon_file(const QString& path, FileSystem& fs) {
    if (path.isEmpty())
        return Status::failure(QStringLiteral("Cannot delete a file: no file name was given."));
    const FileState file = state_of(path);
    if (!file.exists)
        return Status::failure(describe_errno(QStringLiteral("delete"), path, ENOENT));
    if (file.is_dir)
        return Status::failure(describe_errno(QStringLiteral("delete"), path, EISDIR));
    if (fs.move_to_trash(path) == 0)
        return Status::success();
    if (const int removed = fs.remove(path); removed != 0)
        return Status::failure(describe_errno(QStringLiteral("delete"), path, removed));
    return Status::success();
}

}  // namespace kitvane
