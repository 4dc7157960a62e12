#include "addons/move_file.h"
#include "platform/file_path.h"

#include "platform/file_errors.h"
#include "platform/folder_listing.h"
#include "platform/path_bytes.h"
#include "platform/program_folder.h"
#include "platform/read_lease.h"
#include "platform/temporary_files.h"
#include "platform/trash.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_set>

namespace kitvane {

namespace {

// How often a move puts its file at the target's name, each time after sending a file that
// appeared there meanwhile into the trash, before it stops.
constexpr int kPlacings = 4;


Status cannot_move(const QString& source, const QString& target, int error) {
    return Status::failure(QCoreApplication::translate("kitvane", "Cannot move %1 to %2: %3.").arg(source, target, describe_reason(error)));
}

Status target_kept(const QString& source, const QString& target, int trash_error) {
    return Status::failure(
        QCoreApplication::translate("kitvane", "Cannot move %1 to %2: a file of that name is there and the trash cannot take it (%3). Both files "
                       "are kept.")
            .arg(source, target, describe_reason(trash_error)));
}

Status copied_but(const QString& source, const QString& target, const QString& failure, int error) {
    return Status::failure(QCoreApplication::translate("kitvane", "Copied %1 to %2, but %3: %4. The file is now in both folders.")
                               .arg(source, target, failure, describe_reason(error)));
}

// Puts a file at `target` with `place` (a rename or a new link), which replaces nothing: a
// name found there, whether it stood there before the move or appeared during it, goes into the
// trash first and the file is put again, unless the move may not replace a file (EEXIST then,
// with the file found there left as it is). 0, or the error of the last step; trash_error says
// when the trash refused a file at the target.
int place_at(const QString& target, FileSystem& fs, bool may_replace, int& trash_error, QString& replaced_in_trash,
             const std::function<int()>& place) {
    for (int placing = 1;; ++placing) {
        const int error = place();
        if (error != EEXIST || placing == kPlacings || !may_replace)
            return error;
        if (!name_state_of(target).exists)
            continue;  // gone again meanwhile
        QString in_trash;
        if (const int trashed = fs.move_to_trash(target, &in_trash); trashed != 0) {
            trash_error = trashed;
            return EEXIST;
        }
        // The file that stood there first is the one a move replaced.
        if (replaced_in_trash.isEmpty())
            replaced_in_trash = in_trash;
    }
}

// A file no lease can be had on, written to within this many seconds, may still be being
// written: it is copied and kept where it is.
constexpr int kLatelySeconds = 5;

MoveResult still_being_written(const QString& source, const QString& target) {
    MoveResult result;
    result.stop = MoveResult::Stop::StillBeingWritten;
    result.status = cannot_move(source, target, kStillBeingWritten);
    return result;
}

// A move that may not replace a file found one at its target: nothing was done.
MoveResult name_taken(const QString& source, const QString& target) {
    MoveResult result;
    result.stop = MoveResult::Stop::NameTaken;
    result.status = cannot_move(source, target, EEXIST);
    return result;
}

MoveResult copy_across(const QString& source, const QString& target, const FileState& before, FileSystem& fs,
                       bool may_replace, const CopyWatch& watch) {
    // While the lease holds, no other program has the file open for writing. Where another
    // has it open now, it is still being written: nothing is done. Where one opens it later,
    // the lease breaks, and the move lets it go at once (the writer waits for that) and leaves
    // the file where it was. Where no lease can be had (another user's file, a file system
    // without leases), a file written to moments ago is copied but not taken away.
    ReadLease lease = fs.lease_for_reading(source);
    if (lease.error() == EAGAIN || lease.error() == EWOULDBLOCK)
        return still_being_written(source, target);
    const bool leased = lease.error() == 0;
    if (leased && !lease.on(before))
        return still_being_written(source, target);  // another file took its name meanwhile
    const bool keep_original = !leased && written_lately(before, kLatelySeconds);
    bool broken = false;
    const auto still_leased = [&] {
        if (leased && !lease.held()) {
            broken = true;
            lease.release();
        }
        return !broken;
    };
    const CopyWatch leased_watch = [&](qint64 copied) { return still_leased() && (!watch || watch(copied)); };

    MoveResult result;
    const QString folder = FilePath(target).folder().text();
    QString temp;
    int error = EEXIST;
    for (int attempt = 0; attempt < 8 && error == EEXIST; ++attempt) {
        temp = move_temporary_path(folder);
        error = fs.copy(source, temp, leased_watch);
    }
    if (error == 0 && !still_leased())
        error = kStillBeingWritten;  // opened for writing as the copy ended
    if (error == ECANCELED && broken)
        error = kStillBeingWritten;
    if (error != 0) {
        lease.release();
        // Whatever a failed copy left behind; never the target itself, and never a file that
        // stood at the temporary name before (EEXIST).
        if (error != EEXIST)
            (void)fs.remove(temp);
        if (error == kStillBeingWritten)
            result.stop = MoveResult::Stop::StillBeingWritten;
        if (error == ECANCELED)
            result.stop = MoveResult::Stop::Cancelled;
        result.status = cannot_move(source, target, error);
        return result;
    }
    const FileState copy = state_of(temp);
    int trash_error = 0;
    if (const int placed = place_at(target, fs, may_replace, trash_error, result.replaced_in_trash,
                                    [&] { return fs.rename(temp, target); });
        placed != 0) {
        lease.release();
        (void)fs.remove(temp);
        if (placed == EEXIST && !may_replace)
            return name_taken(source, target);
        if (trash_error != 0) {
            result.stop = MoveResult::Stop::TargetKept;
            result.status = target_kept(source, target, trash_error);
        } else {
            result.status = cannot_move(source, target, placed);
        }
        return result;
    }
    result.placed = true;
    // The new name must be on the disk before the only other copy goes.
    if (const int synced = fs.sync_folder(folder); synced != 0) {
        result.status = copied_but(source, target, QCoreApplication::translate("kitvane", "cannot make sure it is on the disk"), synced);
        return result;
    }
    // A source opened for writing or written to again since its copy began is still being
    // written: the copy, which lacks what comes after, goes again.
    if (!still_leased() || !state_of(source).unchanged_since(before)) {
        lease.release();
        if (state_of(target).same_file_as(copy) && fs.remove(target) == 0) {
            result.placed = false;
            result.stop = MoveResult::Stop::StillBeingWritten;
            result.status = cannot_move(source, target, kStillBeingWritten);
        } else {
            result.status = copied_but(source, target, QCoreApplication::translate("kitvane", "%1 was written to meanwhile").arg(source), kStillBeingWritten);
        }
        return result;
    }
    if (keep_original) {
        result.stop = MoveResult::Stop::OriginalKept;
        result.status = Status::failure(
            QCoreApplication::translate("kitvane", "Copied %1 to %2, but kept %1 where it was: it was written to moments ago and may "
                                                   "still be being written. The file is now in both folders.")
                .arg(source, target));
        return result;
    }
    if (const int removed = fs.remove(source); removed != 0) {
        result.status = copied_but(source, target, QCoreApplication::translate("kitvane", "cannot delete %1").arg(source), removed);
        return result;
    }
    result.source_removed = true;
    return result;
}

// The way from the folder `from` to the path `to`, both absolute with every link resolved.
QString relative_way(const QString& from, const QString& to) {
    const QStringList start = from.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList end = to.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    qsizetype common = 0;
    while (common < start.size() && common < end.size() && start[common] == end[common])
        ++common;
    QStringList way;
    for (qsizetype up = common; up < start.size(); ++up)
        way << QStringLiteral("..");
    way << end.mid(common);
    return way.join(QLatin1Char('/'));
}

// The text of a link at a new folder that leads where `text`, a link's text in `old_folder`,
// leads. An absolute text stays as it is. A relative one is taken from the old folder as the
// system takes it, the folders on its way resolved and its last name kept (a link to a link
// goes on pointing at that link), and written relative to the new folder again; where a folder
// on the way is missing, the absolute path from the resolved old folder, which leads the same.
std::optional<QString> text_from(const QString& text, const QString& old_folder, const QString& new_folder) {
    if (text.startsWith(QLatin1Char('/')))
        return text;
    const std::optional<QString> old_real = real_path_of(old_folder);
    if (!old_real)
        return std::nullopt;
    const QString unresolved = FilePath(*old_real).joined(text).text();
    const QString last = FilePath(unresolved).file_name();
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String(".."))
        return unresolved;
    const std::optional<QString> way = real_path_of(unresolved.left(unresolved.size() - last.size()));
    const std::optional<QString> new_real = real_path_of(new_folder);
    if (!way || !new_real)
        return unresolved;
    return relative_way(*new_real, FilePath(*way).joined(last).text());
}

// Moves the symbolic link at `source` (leading to the file `file`) as a new link at `target`
// that leads to the same file, then removes the old one.
MoveResult move_link(const QString& source, const QString& target, const FileState& file, FileSystem& fs, bool may_replace) {
    MoveResult result;
    const std::optional<QString> text = link_text_of(source);
    const std::optional<QString> new_text = text ? text_from(*text, FilePath(source).folder().text(), FilePath(target).folder().text()) : std::nullopt;
    if (!new_text) {
        result.status = Status::failure(
            QCoreApplication::translate("kitvane", "Cannot move %1 to %2: the link cannot be made to lead to its file from there.").arg(source, target));
        return result;
    }
    int trash_error = 0;
    if (const int made = place_at(target, fs, may_replace, trash_error, result.replaced_in_trash,
                                  [&] { return fs.make_link(*new_text, target); });
        made != 0) {
        if (made == EEXIST && !may_replace)
            return name_taken(source, target);
        if (trash_error != 0) {
            result.stop = MoveResult::Stop::TargetKept;
            result.status = target_kept(source, target, trash_error);
        } else {
            result.status = cannot_move(source, target, made);
        }
        return result;
    }
    // The new link must lead to the very file the old one leads to, or it goes again.
    if (!state_of(target).same_file_as(file)) {
        if (link_text_of(target) == new_text)
            (void)fs.remove(target);
        result.status = Status::failure(
            QCoreApplication::translate("kitvane", "Cannot move %1 to %2: the link cannot be made to lead to its file from there.").arg(source, target));
        return result;
    }
    result.placed = true;
    if (const int synced = fs.sync_folder(FilePath(target).folder().text()); synced != 0) {
        result.status = copied_but(source, target, QCoreApplication::translate("kitvane", "cannot make sure it is on the disk"), synced);
        return result;
    }
    if (const int removed = fs.remove(source); removed != 0) {
        result.status = copied_but(source, target, QCoreApplication::translate("kitvane", "cannot delete %1").arg(source), removed);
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
    return Status::failure(QCoreApplication::translate("kitvane", "Cannot %1 %2: it is not a regular file.").arg(action_words(action), path));
}

// What a move does once its rename (which replaced nothing) failed with `renamed`: a copy
// where one may still do it, else the failure.
MoveResult after_failed_rename(const QString& source, const QString& target, const FileState& from, int renamed,
                               FileSystem& fs, bool may_replace, const CopyWatch& watch) {
    if (!worth_copying(renamed)) {
        MoveResult result;
        result.status = renamed == ENOENT ? Status::failure(describe_errno(QStringLiteral("move"), source, ENOENT))
                                          : cannot_move(source, target, renamed);
        return result;
    }
    return copy_across(source, target, from, fs, may_replace, watch);
}

// Whether a name stands at `target` that is not the file at `source` itself.
bool other_file_at(const QString& target, const QString& source) {
    const FileState there = name_state_of(target);
    return there.exists && !there.same_file_as(name_state_of(source));
}

}  // namespace

MoveResult move_file(const QString& source, const QString& target, FileSystem& fs, const CopyWatch& watch,
                     bool may_replace) {
    MoveResult result;
    if (source.isEmpty() || target.isEmpty()) {
        result.status = Status::failure(QCoreApplication::translate("kitvane", "Cannot move a file: no file name was given."));
        return result;
    }
    const FileState name = name_state_of(source);
    const FileState from = state_of(source);
    if (name.is_link && !from.exists) {
        const QString text = link_text_of(source).value_or(QString());
        result.status = Status::failure(
            QCoreApplication::translate("kitvane", "Cannot move %1: it is a link to %2, which does not exist.").arg(source, text));
        return result;
    }
    if (!from.exists) {
        result.status = Status::failure(describe_errno(QStringLiteral("move"), source, ENOENT));
        return result;
    }
    if (!from.is_regular) {
        result.status = not_a_file(QStringLiteral("move"), source, from);
        return result;
    }
    const QString target_folder = FilePath(target).folder().text();
    const FileState folder = state_of(target_folder);
    if (!folder.exists || !folder.is_dir) {
        result.status = Status::failure(
            QCoreApplication::translate("kitvane", "Cannot move %1 to %2: the folder %3 does not exist.").arg(source, target, target_folder));
        return result;
    }
    const FileState to = state_of(target);
    if (to.exists && to.is_dir) {
        result.status = Status::failure(
            QCoreApplication::translate("kitvane", "Cannot move %1 to %2: %2 is a folder, not a file.").arg(source, target));
        return result;
    }
    if (to.exists && !to.is_regular) {
        result.status = Status::failure(
            QCoreApplication::translate("kitvane", "Cannot move %1 to %2: %2 is not a regular file.").arg(source, target));
        return result;
    }
    if (name.is_link) {
        const FileState target_name = name_state_of(target);
        if (target_name.same_file_as(name)) {
            result.placed = true;  // the link onto itself: nothing to move
            return result;
        }
        if (to.same_file_as(from) && !target_name.is_link) {
            result.status = Status::failure(
                QCoreApplication::translate("kitvane", "Cannot move %1 to %2: it is a link to that very file.").arg(source, target));
            return result;
        }
        if (!may_replace && other_file_at(target, source))
            return name_taken(source, target);
        return move_link(source, target, from, fs, may_replace);
    }
    if (to.same_file_as(from)) {
        result.placed = true;  // the same file under two names: nothing to move
        return result;
    }
    if (!may_replace && other_file_at(target, source))
        return name_taken(source, target);

    // On one disk the rename does it all; across disks it would fail at once.
    int trash_error = 0;
    const int renamed = from.device == folder.device
                            ? place_at(target, fs, may_replace, trash_error, result.replaced_in_trash,
                                       [&] { return fs.rename(source, target); })
                            : EXDEV;
    if (renamed == EEXIST && !may_replace)
        return name_taken(source, target);
    if (renamed == 0) {
        result.placed = true;
        result.source_removed = true;
        return result;
    }
    if (trash_error != 0) {
        result.stop = MoveResult::Stop::TargetKept;
        result.status = target_kept(source, target, trash_error);
        return result;
    }
    return after_failed_rename(source, target, from, renamed, fs, may_replace, watch);
}

std::vector<MoveResult> move_files_within(const QString& from_folder, const QString& to_folder, const QStringList& names,
                                          const std::vector<bool>& may_replace, qsizetype folder_size, FileSystem& fs) {
    std::vector<MoveResult> moved;
    moved.reserve(std::size_t(names.size()));
    // The paths of the names are the folders' paths with the names after them.
    const QString from_prefix = FilePath(from_folder).joined(QString()).text();
    const QString to_prefix = FilePath(to_folder).joined(QString()).text();
    const auto replaces = [&may_replace](qsizetype i) { return std::size_t(i) >= may_replace.size() || may_replace[std::size_t(i)]; };
    // One move as move_file makes it, every check its own.
    const auto careful = [&](qsizetype i, const QString& source, const QString& target) {
        return move_file(source, target, fs, {}, replaces(i));
    };
    // The folder's own word on which names are plain files costs one reading of it, far less
    // than a look at each file, once the names are more than a small part of the folder.
    QByteArray listed;
    std::unordered_set<std::string_view> plain;  // views into `listed`
    const FileState from_state = state_of(from_folder);
    const FileState to_state = state_of(to_folder);
    const bool at_once = names.size() > 1 && names.size() * 16 >= folder_size && from_state.is_dir && to_state.is_dir &&
                         from_state.device == to_state.device;
    if (at_once) {
        listed = read_plain_file_names(from_folder);
        plain.reserve(std::size_t(names.size()) * 2);
        for (qsizetype start = 0; start < listed.size();) {
            const qsizetype end = listed.indexOf('\0', start);
            plain.emplace(listed.constData() + start, std::size_t(end - start));
            start = end + 1;
        }
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i);
        const QString source = from_prefix + name;
        const QString target = to_prefix + name;
        const QByteArray bytes = plain.empty() ? QByteArray() : path_bytes(name);
        if (!plain.contains(std::string_view(bytes.constData(), std::size_t(bytes.size())))) {
            moved.push_back(careful(i, source, target));
            continue;
        }
        // A plain file: the rename, which replaces nothing, is the whole move. A name taken at
        // the target goes the careful way (into the trash first), or stays where a move back
        // must not replace it.
        const int renamed = fs.rename(source, target);
        if (renamed == 0) {
            MoveResult result;
            result.placed = true;
            result.source_removed = true;
            moved.push_back(std::move(result));
        } else if (renamed == EEXIST) {
            moved.push_back(careful(i, source, target));
        } else {
            moved.push_back(after_failed_rename(source, target, state_of(source), renamed, fs, replaces(i), {}));
        }
    }
    return moved;
}

bool move_copies(const QString& source, const QString& target_folder) {
    const FileState name = name_state_of(source);
    const FileState folder = state_of(target_folder);
    return name.exists && !name.is_link && folder.exists && name.device != folder.device;
}

Status take_back_from_trash(const QString& in_trash, const QString& original, FileSystem& fs) {
    const auto refused = [&](const QString& why) {
        return Status::failure(QCoreApplication::translate("kitvane", "Cannot take %1 back from the trash: %2.").arg(original, why));
    };
    if (name_state_of(original).exists)
        return refused(QCoreApplication::translate("kitvane", "a file of that name is there again"));
    if (!name_state_of(in_trash).exists)
        return refused(QCoreApplication::translate("kitvane", "it is no longer in the trash"));
    if (const int renamed = fs.rename(in_trash, original); renamed != 0)
        return renamed == EEXIST ? refused(QCoreApplication::translate("kitvane", "a file of that name is there again"))
                                 : refused(describe_reason(renamed));
    // What the trash kept of where the file came from goes with it.
    if (const QByteArray info = trash_info_of(path_bytes(in_trash)); !info.isEmpty())
        (void)fs.remove(path_text(info));
    return Status::success();
}

DeleteResult delete_addon_file(const QString& path, FileSystem& fs) {
    DeleteResult result;
    if (path.isEmpty()) {
        result.status = Status::failure(QCoreApplication::translate("kitvane", "Cannot delete a file: no file name was given."));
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
    const int trashed = fs.move_to_trash(path, &result.in_trash);
    if (trashed == 0)
        return result;
    // A file on a read-only disk cannot go for good either: no question to ask.
    if (trashed == EROFS)
        result.status = Status::failure(describe_errno(QStringLiteral("delete"), path, EROFS));
    else
        result.trash_refused = trashed;
    return result;
}

Status delete_addon_file_for_good(const QString& path, FileSystem& fs) {
    if (path.isEmpty())
        return Status::failure(QCoreApplication::translate("kitvane", "Cannot delete a file: no file name was given."));
    const FileState file = state_of(path);
    if (file.exists && !file.is_regular)
        return not_a_file(QStringLiteral("delete"), path, file);
    if (const int removed = fs.remove(path); removed != 0)
        return Status::failure(describe_errno(QStringLiteral("delete"), path, removed));
    return Status::success();
}

}  // namespace kitvane
