/*
 * Turns a chosen file, a name and a folder text into one move, and reports what became of the
 * file. The checks come first and change nothing on disk; only when they pass does the move run,
 * and its outcome is copied into the InstallResult. No state is kept between calls, and move_file
 * looks at the folder again itself.
 */
#include "addons/install.h"
#include "platform/file_path.h"

#include "addons/move_file.h"
#include "platform/program_folder.h"
#include "platform/temporary_files.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace kitvane {

namespace {

// A name with a slash, or "..", would make the joined target lie outside the folder that was
// checked.
bool is_plain_name(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/'));
}

}  // namespace

Status check_install(const QString& source_path, const QString& source_name, const QString& destination_text) {
    if (source_path.isEmpty() || source_name.isEmpty())
        return Status::failure(QCoreApplication::translate("kitvane", "Cannot install: no add-on file was chosen."));
    if (!is_plain_name(source_name))
        return Status::failure(QCoreApplication::translate("kitvane", "Cannot install %1: \"%2\" is not a file name.").arg(source_path, source_name));
    // Such a file would be taken for one of ours left behind, and removed (temporary_files.h).
    if (is_temporary_name(source_name))
        return Status::failure(QCoreApplication::translate("kitvane", "Cannot install %1: \"%2\" is a name Kitvane keeps for its own temporary files.")
                                   .arg(source_path, source_name));
    if (destination_text.isEmpty())
        return Status::failure(QCoreApplication::translate("kitvane", "Cannot install %1: no destination folder was given.").arg(source_path));
    // isDir() follows links, so a link to a folder passes.
    if (!QFileInfo(destination_text).isDir())
        return Status::failure(
            QCoreApplication::translate("kitvane", "Cannot install %1: the folder %2 does not exist.").arg(source_path, destination_text));
    return Status::success();
}

InstallResult install(const QString& source_path, const QString& source_name, const QString& destination_text,
                      FileSystem& fs, const CopyWatch& watch) {
    InstallResult result;
    result.source = source_path;
    // Filled in before the checks, so a refusal can still carry the intended target: "/mods" and
    // "a.zip" give "/mods/a.zip". It stays empty when either part is missing.
    if (!destination_text.isEmpty() && !source_name.isEmpty())
        result.target = FilePath(destination_text).joined(source_name).text();
    result.status = check_install(source_path, source_name, destination_text);
    if (!result.status)
        return result;
    MoveResult moved = move_file(source_path, result.target, fs, watch);
    // A failed status does not mean the file is missing from the target: when only deleting the
    // source fails, placed is true and source_removed false.
    result.status = std::move(moved.status);
    result.placed = moved.placed;
    result.source_removed = moved.source_removed;
    result.stop = moved.stop;
    result.replaced_in_trash = moved.replaced_in_trash;
    return result;
}

}  // namespace kitvane
