// Add-ons deleted, one or many at once, as one step: the deletes, and the steps taken back from
// the trash and done again.
#include "addons/workspace.h"

#include "addons/move_file.h"
#include "addons/name_outcomes.h"
#include "platform/file_errors.h"
#include "platform/file_path.h"

#include <QCoreApplication>
#include <QSet>

namespace kitvane {

Outcome Workspace::delete_addon(Side side, bool remember, bool for_good) {
    QStringList names = selected_names(side);
    // With fewer than two names selected, the highlighted add-on is the one deleted. If there is
    // none, the empty list makes delete_addons answer NothingSelected, or NoFolder where the side
    // has no folder.
    if (names.size() < 2) {
        const QString highlighted = selected_name(side);
        names = highlighted.isEmpty() ? QStringList() : QStringList{highlighted};
    }
    return delete_addons(side, names, remember, for_good);
}

Outcome Workspace::delete_addons(Side side, const QStringList& names, bool remember, bool for_good) {
    const QString folder = list(side).folder();
    if (folder.isEmpty())
        return Outcome::because(Outcome::Kind::NoFolder);
    if (names.isEmpty())
        return Outcome::because(Outcome::Kind::NothingSelected);
    std::vector<NameOutcome> failed;
    QStringList going;
    for (const QString& name : names) {
        if (busy(side, name))
            failed.push_back({name, Outcome::about(Outcome::Kind::Busy, name)});
        else
            going.push_back(name);
    }
    // The names go on the deleted add-ons list before the files go, in one writing, so that no
    // end of the program between the two loses them; those not deleted come off again.
    QSet<QString> listed_before;
    for (const QString& name : going) {
        if (deleted_.deleted_on(name))
            listed_before.insert(name);
    }
    // Without `remember` this is a success, so the check at the end does not take an unasked
    // writing for a failed one.
    const Status listed = remember ? deleted_.add(going) : Status::success();
    const bool newly_listed = remember && listed.ok();
    // A delete has no folder to come from: `to_folder` holds the folder the files were deleted
    // from, and is where an undo puts them back.
    auto step = std::make_shared<Step>(*this, Step::Kind::Delete, side, QString(), folder);
    QStringList unlist;
    for (const QString& name : going) {
        QString in_trash;
        Outcome deleted = folders_.delete_addon(side, name, for_good, &in_trash);
        if (!deleted) {
            failed.push_back({name, std::move(deleted)});
            if (newly_listed && !listed_before.contains(name))
                unlist.push_back(name);
            continue;
        }
        follower_.deleted(name, side);
        // The trash entry is recorded right after the delete, so that an undo can check it is
        // bringing back the same file. A file deleted for good has none. The last value marks the
        // part as done, which the undo and redo below go by.
        step->parts.push_back({name, in_trash, for_good ? TrashEntry() : trash_entry_at(in_trash), {},
                               newly_listed && !listed_before.contains(name), true});
    }
    (void)deleted_.remove(unlist);
    const int count = int(step->parts.size());
    // Files deleted for good cannot be had back.
    if (!for_good && count > 0)
        Q_EMIT step_done(step);
    // Measured against all the names asked for, busy ones included: of four names with one busy
    // and three deleted, the outcome is made from 4, 3 and one failure.
    Outcome outcome = outcome_of(names.size(), count, std::move(failed));
    if (outcome.ok() && !listed) {
        outcome = Outcome::failed(listed);
        outcome.count = count;
    }
    return outcome;
}

// Each add-on back from the trash, and off the deleted add-ons list where the delete put it there.
Outcome Workspace::take_back_deletes(Step& step) {
    std::vector<NameOutcome> failed;
    QStringList back;
    QStringList unlist;
    // Counts the parts this undo really tries. Parts already back from an earlier undo are skipped
    // and do not weigh on the outcome.
    qsizetype asked = 0;
    for (Step::Part& part : step.parts) {
        if (!part.done)
            continue;
        ++asked;
        const QString original = FilePath(step.to_folder).joined(part.name).text();
        // Only the very file the delete put into the trash comes back.
        if (Status own = check_trash_entry(part.in_trash, part.trashed, original); !own) {
            failed.push_back({part.name, Outcome::failed(std::move(own))});
            continue;
        }
        if (Status taken = take_back_from_trash(part.in_trash, original, fs_); !taken) {
            failed.push_back({part.name, Outcome::failed(std::move(taken))});
            continue;
        }
        // Cleared only once the file is back. If one of three cannot be taken back, it stays done,
        // so another undo tries that one alone, and delete_again takes just the other two.
        part.done = false;
        back.push_back(part.name);
        if (part.listed)
            unlist.push_back(part.name);
    }
    (void)deleted_.remove(unlist);
    show_added(step.to_folder, back);
    if (!back.isEmpty())
        show_at(step.side, step.to_folder, back, true);
    return outcome_of(asked, int(back.size()), std::move(failed));
}

// The counterpart of take_back_deletes: it works on the parts that are not done, which are those
// an undo brought back. Their names go on the deleted add-ons list first, where the delete had
// added them, and come off again if the file stays.
Outcome Workspace::delete_again(Step& step) {
    QStringList relist;
    for (const Step::Part& part : step.parts) {
        if (!part.done && part.listed)
            relist.push_back(part.name);
    }
    (void)deleted_.add(relist);
    std::vector<NameOutcome> failed;
    QStringList gone;
    QStringList unlist;
    qsizetype asked = 0;
    for (Step::Part& part : step.parts) {
        if (part.done)
            continue;
        ++asked;
        const QString path = FilePath(step.to_folder).joined(part.name).text();
        // A file being copied is left where it is, and its part stays not done, so a later redo
        // can try it again.
        if (jobs_.busy_with(path)) {
            failed.push_back({part.name, Outcome::about(Outcome::Kind::Busy, part.name)});
            if (part.listed)
                unlist.push_back(part.name);
            continue;
        }
        DeleteResult deleted = delete_addon_file(path, fs_);
        if (!deleted) {
            if (part.listed)
                unlist.push_back(part.name);
            // With a `trash_refused` of 0 the status already tells the error; any other value is a
            // reason code that is put into words together with the path.
            failed.push_back({part.name, Outcome::failed(deleted.trash_refused == 0 ? std::move(deleted.status)
                                             : Status::failure(QCoreApplication::translate("kitvane", "Cannot delete %1 again: the trash cannot take it (%2).")
                                                                   .arg(path, describe_reason(deleted.trash_refused))))});
            continue;
        }
        // Path and entry are renewed together, because take_back_deletes checks one against the
        // other before it restores anything.
        part.in_trash = deleted.in_trash;
        part.trashed = trash_entry_at(part.in_trash);
        part.done = true;
        gone.push_back(part.name);
    }
    (void)deleted_.remove(unlist);
    show_removed(step.to_folder, gone);
    for (const QString& name : gone)
        follower_.deleted(name, step.side);
    // As in the undo, the outcome is measured against the parts tried, not against the whole step.
    return outcome_of(asked, int(gone.size()), std::move(failed));
}

}  // namespace kitvane
