// The steps taken back and done again, and the installs among them; what the lists show of it.
#include "addons/workspace.h"

#include "addons/move_file.h"
#include "addons/name_outcomes.h"
#include "platform/file_errors.h"
#include "platform/file_path.h"

#include <QCoreApplication>

#include <algorithm>

namespace kitvane {

Outcome Step::take_back() { return workspace_.take_back(shared_from_this()); }

Outcome Step::do_again() { return workspace_.do_again(shared_from_this()); }

int Step::done_count() const {
    return int(std::count_if(parts.cbegin(), parts.cend(), [](const Part& part) { return part.done; }));
}

Outcome Workspace::take_back(const std::shared_ptr<Step>& step) {
    switch (step->kind) {
    case Step::Kind::Move:
        return run_moves(step, Origin::Undo);
    case Step::Kind::Delete:
        return take_back_deletes(*step);
    case Step::Kind::Install:
        return take_back_installs(*step);
    }
    return Outcome::done();
}

Outcome Workspace::do_again(const std::shared_ptr<Step>& step) {
    switch (step->kind) {
    case Step::Kind::Move:
        return run_moves(step, Origin::Redo);
    case Step::Kind::Delete:
        return delete_again(*step);
    case Step::Kind::Install:
        return install_again(*step);
    }
    return Outcome::done();
}

// The files installed go into the trash, the last first.
Outcome Workspace::take_back_installs(Step& step) {
    std::vector<NameOutcome> failed;
    qsizetype asked = 0;
    int back = 0;
    for (auto part = step.parts.rbegin(); part != step.parts.rend(); ++part) {
        if (!part->done)
            continue;
        ++asked;
        Outcome outcome = take_back_install(step, *part);
        back += part->done ? 0 : 1;
        if (!outcome)
            failed.push_back({part->name, std::move(outcome)});
    }
    follower_.operation_done();
    return outcome_of(asked, back, std::move(failed));
}

Outcome Workspace::install_again(Step& step) {
    std::vector<NameOutcome> failed;
    qsizetype asked = 0;
    int again = 0;
    for (Step::Part& part : step.parts) {
        if (part.done)
            continue;
        ++asked;
        Outcome outcome = install_again(step, part);
        again += part.done ? 1 : 0;
        if (!outcome)
            failed.push_back({part.name, std::move(outcome)});
    }
    return outcome_of(asked, again, std::move(failed));
}

Outcome Workspace::take_back_install(Step& step, Step::Part& part) {
    const QString path = FilePath(step.to_folder).joined(part.name).text();
    if (jobs_.busy_with(path))
        return Outcome::about(Outcome::Kind::Busy, part.name);
    DeleteResult trashed = delete_addon_file(path, fs_);
    if (!trashed) {
        if (trashed.trash_refused != 0)
            return Outcome::failed(Status::failure(
                QCoreApplication::translate("kitvane", "Cannot take back the install of %1: the trash cannot take it (%2).").arg(path, describe_reason(trashed.trash_refused))));
        return Outcome::failed(std::move(trashed.status));
    }
    part.in_trash = trashed.in_trash;
    part.trashed = trash_entry_at(part.in_trash);
    part.done = false;
    show_removed(step.to_folder, {part.name});
    if (!part.replaced_in_trash.isEmpty()) {
        if (Status back = take_back_from_trash(part.replaced_in_trash, path, fs_); !back)
            return Outcome::failed(std::move(back));
        show_added(step.to_folder, {part.name});
        show_at(step.side, step.to_folder, {part.name}, true);
    }
    return Outcome::done();
}

Outcome Workspace::install_again(Step& step, Step::Part& part) {
    const QString path = FilePath(step.to_folder).joined(part.name).text();
    // The file the install had replaced, back in its place since, goes into the trash again.
    if (!part.replaced_in_trash.isEmpty() && name_state_of(path).exists) {
        QString in_trash;
        if (const int refused = fs_.move_to_trash(path, &in_trash); refused != 0)
            return Outcome::failed(Status::failure(
                QCoreApplication::translate("kitvane", "Cannot install %1 again: the trash cannot take the file of that name (%2).").arg(path, describe_reason(refused))));
        part.replaced_in_trash = in_trash;
        show_removed(step.to_folder, {part.name});
    }
    if (Status own = check_trash_entry(part.in_trash, part.trashed, path); !own)
        return Outcome::failed(std::move(own));
    if (Status back = take_back_from_trash(part.in_trash, path, fs_); !back)
        return Outcome::failed(std::move(back));
    part.done = true;
    show_added(step.to_folder, {part.name});
    show_at(step.side, step.to_folder, {part.name}, true);
    return Outcome::done();
}

void Workspace::show_added(const QString& folder, const QStringList& names) {
    if (folder.isEmpty() || names.isEmpty())
        return;
    for (AddonList* shown : {&disabled_, &active_}) {
        if (shown->folder() == folder)
            shown->put(names);
    }
}

void Workspace::show_removed(const QString& folder, const QStringList& names) {
    if (folder.isEmpty() || names.isEmpty())
        return;
    for (AddonList* shown : {&disabled_, &active_}) {
        if (shown->folder() == folder)
            shown->take(names);
    }
}

void Workspace::show_at(Side side, const QString& folder, const QStringList& names, bool show) {
    const Side at = list(side).folder() == folder ? side : other_side(side);
    if (list(at).folder() != folder || !list(at).lists(names.constFirst())) {
        follower_.operation_done();
        return;
    }
    follower_.moved(names, at);
    if (show)
        follower_.picked(at);
}

}  // namespace kitvane
