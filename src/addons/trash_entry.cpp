/*
 * Takes a snapshot of what lies at a place in the trash, and later tells whether the same thing
 * still lies there. Both snapshots come from trash_entry_at(), so the comparison sets like against
 * like, and neither function changes a file.
 */
#include "addons/trash_entry.h"

#include "platform/file_prefix.h"
#include "platform/path_bytes.h"
#include "platform/trash.h"

#include <QCoreApplication>

namespace kitvane {

namespace {

// A .trashinfo holds a path and a date: far less than this.
constexpr qsizetype kMostInfo = qsizetype(64) << 10;

}  // namespace

TrashEntry trash_entry_at(const QString& in_trash) {
    TrashEntry entry;
    entry.file = name_state_of(in_trash);
    if (const QByteArray info = trash_info_of(path_bytes(in_trash)); !info.isEmpty())
        entry.info = read_file_start(path_text(info), kMostInfo);
    return entry;
}

Status check_trash_entry(const QString& in_trash, const TrashEntry& put, const QString& original) {
    const TrashEntry now = trash_entry_at(in_trash);
    if (!now.file.exists)
        return Status::success();
    // An inode number can be used again once its file is deleted, so the size and the record have
    // to match too.
    if (now.file.same_file_as(put.file) && now.file.size == put.file.size && now.info == put.info)
        return Status::success();
    return Status::failure(QCoreApplication::translate(
                               "kitvane", "Cannot take %1 back from the trash: the file the trash holds under its name is "
                                          "another one now. Nothing was changed.")
                               .arg(original));
}

}  // namespace kitvane
