// The steps taken back and done again, and the installs among them; what the lists show of it.
#include "addons/workspace.h"

#include "addons/move_file.h"
#include "addons/name_outcomes.h"
#include "platform/file_errors.h"
#include "platform/file_path.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace kitvane {

Outcome Step::take_back() { return workspace_.take_back(shared_from_this()); }

Outcome Step::do_again() { return workspace_.do_again(shared_from_this()); }

int Step::done_count() const {
    return int(std::count_if(parts.cbegin(), parts.cend(), [](const Part& part) { return part.done; }));
}

std::vector<Outcome::SameName> Step::replaced() const {
    std::vector<Outcome::SameName> replaced;
    for (const Part& part : parts) {
        if (part.done && !part.replaced_in_trash.isEmpty())
            replaced.push_back({part.name, Outcome::SameName::Fate::Trashed, part.replaced_in_trash});
    }
    return replaced;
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
    std::vector<Outcome::SameName> same_names;
    qsizetype asked = 0;
    int back = 0;
    for (auto part = step.parts.rbegin(); part != step.parts.rend(); ++part) {
        if (!part->done)
            continue;
        ++asked;
        Outcome outcome = take_back_install(step, *part);
        back += part->done ? 0 : 1;
        std::move(outcome.same_names.begin(), outcome.same_names.end(), std::back_inserter(same_names));
        if (!outcome)
            failed.push_back({part->name, std::move(outcome)});
    }
    follower_.operation_done();
    std::reverse(same_names.begin(), same_names.end());  // in the order of the parts
    Outcome outcome = outcome_of(asked, back, std::move(failed));
    outcome.same_names = std::move(same_names);
    return outcome;
}

Outcome Workspace::install_again(Step& step) {
    std::vector<NameOutcome> failed;
    std::vector<Outcome::SameName> same_names;
    qsizetype asked = 0;
    int again = 0;
    for (Step::Part& part : step.parts) {
        if (part.done)
            continue;
        ++asked;
        Outcome outcome = install_again(step, part);
        again += part.done ? 1 : 0;
        std::move(outcome.same_names.begin(), outcome.same_names.end(), std::back_inserter(same_names));
        if (!outcome)
            failed.push_back({part.name, std::move(outcome)});
    }
    Outcome outcome = outcome_of(asked, again, std::move(failed));
    outcome.same_names = std::move(same_names);
    return outcome;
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
        if (Status back = take_back_from_trash(part.replaced_in_trash, path, fs_); !back) {
            Outcome left = Outcome::failed(std::move(back));
            left.same_names.push_back({part.name, Outcome::SameName::Fate::LeftInTrash, part.replaced_in_trash});
            return left;
        }
        show_added(step.to_folder, {part.name});
        show_at(step.side, step.to_folder, {part.name}, true);
        Outcome put_back = Outcome::done();
        put_back.same_names.push_back({part.name, Outcome::SameName::Fate::PutBack, {}});
        return put_back;
    }
    return Outcome::done();
}

Outcome Workspace::install_again(Step& step, Step::Part& part) {
    const QString path = FilePath(step.to_folder).joined(part.name).text();
    Outcome outcome = Outcome::done();
    // The file the install had replaced, back in its place since, goes into the trash again.
    if (!part.replaced_in_trash.isEmpty() && name_state_of(path).exists) {
        QString in_trash;
        if (const int refused = fs_.move_to_trash(path, &in_trash); refused != 0) {
            Outcome kept = Outcome::failed(Status::failure(
                QCoreApplication::translate("kitvane", "Cannot install %1 again: the trash cannot take the file of that name (%2).").arg(path, describe_reason(refused))));
            kept.same_names.push_back({part.name, Outcome::SameName::Fate::Kept, {}});
            return kept;
        }
        part.replaced_in_trash = in_trash;
        show_removed(step.to_folder, {part.name});
        outcome.same_names.push_back({part.name, Outcome::SameName::Fate::Trashed, in_trash});
    }
    if (Status own = check_trash_entry(part.in_trash, part.trashed, path); !own) {
        Outcome failed = Outcome::failed(std::move(own));
        failed.same_names = std::move(outcome.same_names);
        return failed;
    }
    if (Status back = take_back_from_trash(part.in_trash, path, fs_); !back) {
        Outcome failed = Outcome::failed(std::move(back));
        failed.same_names = std::move(outcome.same_names);
        return failed;
    }
    part.done = true;
    show_added(step.to_folder, {part.name});
    show_at(step.side, step.to_folder, {part.name}, true);
    return outcome;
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
