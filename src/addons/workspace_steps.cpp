// The moves of add-ons between the two folders, as they run (at once, or as a job), and the
// steps taken back and done again.
#include "addons/workspace.h"

#include "addons/move_file.h"
#include "platform/file_errors.h"
#include "platform/file_path.h"

#include <QCoreApplication>

namespace kitvane {

namespace {

Status name_taken(const QString& name, const QString& folder) {
    return Status::failure(
        QCoreApplication::translate("kitvane", "Cannot put %1 back into %2: a file of that name is there again. Nothing was changed.")
            .arg(name, folder));
}

CopyWatch watch_of(JobControl& control) {
    return [&control](qint64 copied) {
        control.set_done(copied);
        return !control.cancelled();
    };
}

}  // namespace

Outcome Workspace::move_between(Side from, const QString& from_folder, const QString& to_folder, const QString& name,
                                Origin origin, std::shared_ptr<Step> step) {
    const QString source = FilePath(from_folder).joined(name).text();
    const QString target = FilePath(to_folder).joined(name).text();
    if (jobs_.busy_with(source))
        return Outcome::about(Outcome::Kind::Busy, name);
    // A step taken back or done again never puts a file in the place of another: only the very
    // file the move replaced at first, back in its place since, goes into the trash again.
    const bool may_replace = origin == Origin::Forward || (origin == Origin::Redo && !step->replaced_in_trash.isEmpty());
    if (!may_replace && name_state_of(target).exists && !name_state_of(target).same_file_as(name_state_of(source)))
        return Outcome::failed(name_taken(name, to_folder));
    if (!move_copies(source, to_folder))
        return finish_move(from, from_folder, to_folder, name, move_file(source, target, fs_), origin, step, true);
    auto moved = std::make_shared<MoveResult>();
    jobs_.start(
        source, name, state_of(source).size,
        [this, moved, source, target](JobControl& control) { *moved = move_file(source, target, fs_, watch_of(control)); },
        [this, from, from_folder, to_folder, name, moved, origin, step, picks = picks_] {
            // The user has picked another add-on meanwhile: the highlight stays where it went.
            const bool picked_since = picks != picks_;
            const Outcome outcome =
                finish_move(from, from_folder, to_folder, name, std::move(*moved), origin, step, !picked_since);
            Q_EMIT job_finished(outcome, from, origin);
        });
    return Outcome::about(Outcome::Kind::Started, name);
}

Outcome Workspace::finish_move(Side from, const QString& from_folder, const QString& to_folder, const QString& name,
                               MoveResult moved, Origin origin, const std::shared_ptr<Step>& step, bool highlight) {
    if (moved.stop == MoveResult::Stop::Cancelled)
        return Outcome::about(Outcome::Kind::Cancelled, name);
    if (!moved.status)
        return Outcome::failed(std::move(moved.status));
    // The lists take the change the move made; anything else that changed comes through the
    // folder watcher. The name joins its new list before it leaves the old one, so that it is
    // never in neither. A move onto itself changes nothing.
    show_added(to_folder, name);
    if (!state_of(from_folder).same_file_as(state_of(to_folder)))
        show_removed(from_folder, name);
    const Side to = other_side(from);
    if (to == Side::Active)
        (void)deleted_.remove(name);  // a list that cannot be rewritten asks again next time
    Status replaced_back = Status::success();
    switch (origin) {
    case Origin::Forward:
        step->kind = Step::Kind::Move;
        step->name = name;
        step->side = from;
        step->from_folder = from_folder;
        step->to_folder = to_folder;
        step->replaced_in_trash = moved.replaced_in_trash;
        break;
    case Origin::Undo:
        // The file the move had replaced goes back to its place.
        if (!step->replaced_in_trash.isEmpty()) {
            replaced_back = take_back_from_trash(step->replaced_in_trash, FilePath(from_folder).joined(name).text(), fs_);
            if (replaced_back)
                show_added(from_folder, name);
        }
        break;
    case Origin::Redo:
        step->replaced_in_trash = moved.replaced_in_trash;
        break;
    }
    // The moved add-on is highlighted where it went (and shown, after an undo or a redo),
    // unless the user has picked another one while it was being copied.
    if (!highlight)
        follower_.operation_done();
    else if (origin == Origin::Forward)
        follower_.moved(name, to);
    else
        show_at(to, to_folder, name);
    if (origin == Origin::Forward)
        Q_EMIT step_done(*step);
    if (!replaced_back)
        return Outcome::failed(std::move(replaced_back));
    return Outcome::done();
}

Outcome Workspace::undo(const std::shared_ptr<Step>& step) {
    switch (step->kind) {
    case Step::Kind::Move:
        return move_between(other_side(step->side), step->to_folder, step->from_folder, step->name, Origin::Undo, step);
    case Step::Kind::Delete:
        return undo_delete(*step);
    case Step::Kind::Install:
        return undo_install(*step);
    case Step::Kind::Batch:
        return undo_batch(step);
    case Step::Kind::Group:
        return undo_group(*step);
    }
    return Outcome::done();
}

Outcome Workspace::redo(const std::shared_ptr<Step>& step) {
    switch (step->kind) {
    case Step::Kind::Move:
        return move_between(step->side, step->from_folder, step->to_folder, step->name, Origin::Redo, step);
    case Step::Kind::Delete:
        return redo_delete(*step);
    case Step::Kind::Install:
        return redo_install(*step);
    case Step::Kind::Batch:
        return redo_batch(step);
    case Step::Kind::Group:
        return redo_group(*step);
    }
    return Outcome::done();
}

Outcome Workspace::undo_delete(Step& step) {
    if (Status back = take_back_from_trash(step.in_trash, FilePath(step.to_folder).joined(step.name).text(), fs_); !back)
        return Outcome::failed(std::move(back));
    if (step.listed)
        (void)deleted_.remove(step.name);
    show_added(step.to_folder, step.name);
    show_at(step.side, step.to_folder, step.name);
    return Outcome::done();
}

Outcome Workspace::redo_delete(Step& step) {
    const QString path = FilePath(step.to_folder).joined(step.name).text();
    if (jobs_.busy_with(path))
        return Outcome::about(Outcome::Kind::Busy, step.name);
    if (step.listed)
        (void)deleted_.add(step.name);
    DeleteResult deleted = delete_addon_file(path, fs_);
    if (!deleted) {
        if (step.listed)
            (void)deleted_.remove(step.name);
        if (deleted.trash_refused != 0)
            return Outcome::failed(Status::failure(
                QCoreApplication::translate("kitvane", "Cannot delete %1 again: the trash cannot take it (%2).").arg(path, describe_reason(deleted.trash_refused))));
        return Outcome::failed(std::move(deleted.status));
    }
    step.in_trash = deleted.in_trash;
    show_removed(step.to_folder, step.name);
    follower_.deleted(step.name, step.side);
    return Outcome::done();
}

Outcome Workspace::undo_install(Step& step) {
    const QString path = FilePath(step.to_folder).joined(step.name).text();
    if (jobs_.busy_with(path))
        return Outcome::about(Outcome::Kind::Busy, step.name);
    DeleteResult trashed = delete_addon_file(path, fs_);
    if (!trashed) {
        if (trashed.trash_refused != 0)
            return Outcome::failed(Status::failure(
                QCoreApplication::translate("kitvane", "Cannot take back the install of %1: the trash cannot take it (%2).").arg(path, describe_reason(trashed.trash_refused))));
        return Outcome::failed(std::move(trashed.status));
    }
    step.in_trash = trashed.in_trash;
    show_removed(step.to_folder, step.name);
    if (!step.replaced_in_trash.isEmpty()) {
        Status back = take_back_from_trash(step.replaced_in_trash, path, fs_);
        if (!back)
            return Outcome::failed(std::move(back));
        show_added(step.to_folder, step.name);
        show_at(step.side, step.to_folder, step.name);
    }
    follower_.operation_done();
    return Outcome::done();
}

Outcome Workspace::redo_install(Step& step) {
    const QString path = FilePath(step.to_folder).joined(step.name).text();
    // The file the install had replaced, back in its place since, goes into the trash again.
    if (!step.replaced_in_trash.isEmpty() && name_state_of(path).exists) {
        QString in_trash;
        if (const int refused = fs_.move_to_trash(path, &in_trash); refused != 0)
            return Outcome::failed(Status::failure(
                QCoreApplication::translate("kitvane", "Cannot install %1 again: the trash cannot take the file of that name (%2).").arg(path, describe_reason(refused))));
        step.replaced_in_trash = in_trash;
        show_removed(step.to_folder, step.name);
    }
    if (Status back = take_back_from_trash(step.in_trash, path, fs_); !back)
        return Outcome::failed(std::move(back));
    show_added(step.to_folder, step.name);
    show_at(step.side, step.to_folder, step.name);
    return Outcome::done();
}

void Workspace::show_added(const QString& folder, const QString& name) {
    for (AddonList* shown : {&disabled_, &active_}) {
        if (!folder.isEmpty() && shown->folder() == folder)
            shown->put(name);
    }
}

void Workspace::show_removed(const QString& folder, const QString& name) {
    for (AddonList* shown : {&disabled_, &active_}) {
        if (!folder.isEmpty() && shown->folder() == folder)
            shown->take(name);
    }
}

void Workspace::show_at(Side side, const QString& folder, const QString& name) {
    const Side at = list(side).folder() == folder ? side : other_side(side);
    if (list(at).folder() != folder || !list(at).lists(name))
        return;
    follower_.moved(name, at);
    follower_.picked(at);
}

}  // namespace kitvane
