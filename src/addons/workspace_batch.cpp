// Several add-ons moved or deleted at once, as one step: the moves as they run (at once, or as
// one job where they copy), and the batches taken back and done again.
#include "addons/workspace.h"

#include "addons/move_file.h"
#include "platform/file_errors.h"
#include "platform/file_path.h"

#include <QCoreApplication>
#include <QSet>

#include <cerrno>

namespace kitvane {

namespace {

// The third field, `refused`, stays empty here, which tells batch_outcome to take the reason from
// the status.
Outcome::Failure failure(const QString& name, Status status) { return {name, std::move(status), {}}; }

Status name_taken(const QString& name, const QString& folder) {
    return Status::failure(
        QCoreApplication::translate("kitvane", "Cannot put %1 back into %2: a file of that name is there again.").arg(name, folder));
}

Status still_copied(const QString& name) {
    return Status::failure(QCoreApplication::translate("kitvane", "%1 is still being copied: nothing was done with it.").arg(name));
}

// What became of a batch: Done where every name was done, else Failed, naming the first that
// was not (the others are in `failures`).
Outcome batch_outcome(int count, std::vector<Outcome::Failure> failures) {
    // A refusal by the trash carries a success status and its reason as text in `refused`, so that
    // text is made into a failed status here. Passing the status on as it is would report a
    // failure with a success inside.
    Outcome outcome = failures.empty() ? Outcome::done()
                                       : Outcome::failed(failures.front().refused.isEmpty()
                                                             ? failures.front().status
                                                             : Status::failure(failures.front().refused));
    // The count is set on failure too: of five names with two refused, the outcome is Failed with
    // a count of 3 and two entries in `failures`.
    outcome.count = count;
    outcome.failures = std::move(failures);
    return outcome;
}

}  // namespace

// A single name takes the path of move_name and never becomes a batch. For several, the new Step
// handed to move_batch is empty, and finish_batch fills it once it knows which names really moved.
Outcome Workspace::move_names(Side from, const QStringList& names) {
    if (names.size() == 1)
        return move_name(from, names.constFirst());
    const QString from_folder = list(from).folder();
    const QString to_folder = list(other_side(from)).folder();
    if (from_folder.isEmpty() || to_folder.isEmpty())
        return Outcome::because(Outcome::Kind::NoFolder);
    if (names.isEmpty())
        return Outcome::because(Outcome::Kind::NothingSelected);
    return move_batch(from, from_folder, to_folder, names, Origin::Forward, std::make_shared<Step>());
}

// The names come from the side opposite the one they are dropped on. `folder` is the folder they
// were dragged from, and a mismatch with what that list shows now means nothing is moved.
Outcome Workspace::move_dragged(Side to, const QString& folder, const QStringList& names) {
    const Side from = other_side(to);
    if (folder != list(from).folder())
        return Outcome::done();  // the list has moved on since the drag began
    // Names that left the list during the drag are dropped without a failure. If three were
    // dragged and one remains, move_names treats it as a single move.
    QStringList listed;
    for (const QString& name : names) {
        if (list(from).lists(name))
            listed.push_back(name);
    }
    if (listed.isEmpty())
        return Outcome::done();
    return move_names(from, listed);
}

// Runs a move, its undo and its redo alike. `from` is the side the files leave in this run, so an
// undo passes the opposite of the side stored in the step. Renames are finished on return and give
// the final outcome. Copies return Started, and their final outcome comes later through
// job_finished.
Outcome Workspace::move_batch(Side from, const QString& from_folder, const QString& to_folder, const QStringList& names,
                              Origin origin, std::shared_ptr<Step> step) {
    std::vector<Outcome::Failure> failures;
    QStringList going;
    // Holds indexes into `names`, which match step->parts because undo_batch and redo_batch build
    // the names from the parts in order. With A, B, C and B busy, `going` is A, C and `parts` is
    // 0, 2, so C still finds its own part.
    std::vector<int> parts;  // for each name going, its part of the step (taken back or again)
    std::vector<bool> may_replace;  // for each name going, whether it may take the place of another file
    going.reserve(names.size());
    const bool copying = jobs_.busy();  // only a file being copied is refused
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i);
        if (copying && jobs_.busy_with(FilePath(from_folder).joined(name).text())) {
            failures.push_back(failure(name, still_copied(name)));
            continue;
        }
        // As for one move: taken back or again, nothing is put in the place of another file.
        const bool replaced_before =
            origin == Origin::Redo && std::size_t(i) < step->parts.size() && !step->parts[std::size_t(i)].replaced_in_trash.isEmpty();
        going.push_back(name);
        parts.push_back(i);
        // A first move may replace a file, an undo may not, and a redo may only where the step
        // holds a trash path for a file replaced by that name. The step of a first move has no
        // parts yet, which is why the origin is tested before they are read.
        may_replace.push_back(origin == Origin::Forward || replaced_before);
    }
    if (going.isEmpty())
        return batch_outcome(0, std::move(failures));

    // The names share their two folders: either all are renamed or all are copied.
    if (!move_copies(FilePath(from_folder).joined(going.constFirst()).text(), to_folder)) {
        std::vector<MoveResult> moved =
            move_files_within(from_folder, to_folder, going, may_replace, list(from).all_names().size(), fs_);
        // The renames are already over here, so the result is highlighted without the check on
        // `picks_` that the copying job makes.
        return finish_batch(from, from_folder, to_folder, going, parts, std::move(moved), origin, step, std::move(failures),
                            true);
    }

    // A copy that may not replace a file is refused before the job starts.
    QStringList to_copy;
    std::vector<int> to_copy_parts;
    for (qsizetype g = 0; g < going.size(); ++g) {
        const QString& name = going.at(g);
        const QString source = FilePath(from_folder).joined(name).text();
        const QString target = FilePath(to_folder).joined(name).text();
        // A target that is the source itself, reached through the other folder's path, does not
        // count as a taken name.
        if (!may_replace[std::size_t(g)] && name_state_of(target).exists &&
            !name_state_of(target).same_file_as(name_state_of(source))) {
            failures.push_back(failure(name, name_taken(name, to_folder)));
            continue;
        }
        to_copy.push_back(name);
        // The part index moves along with its name, so the pairing with step->parts survives the
        // names dropped here.
        to_copy_parts.push_back(parts[std::size_t(g)]);
    }
    going = std::move(to_copy);
    parts = std::move(to_copy_parts);
    if (going.isEmpty())
        return batch_outcome(0, std::move(failures));

    // Across disks: one job copies them all, one after another, with one progress.
    QStringList keys;
    qint64 total = 0;
    for (const QString& name : going) {
        // The keys are full source paths, the same form busy_with is asked about above, so a file
        // in this job is refused by a later batch while the job runs.
        keys.push_back(FilePath(from_folder).joined(name).text());
        // A negative size counts as 0, so it cannot pull the total down.
        total += std::max<qint64>(0, state_of(keys.back()).size);
    }
    // Shared by the two functions given to the job: the first fills it while copying, the second
    // hands it to finish_batch.
    auto moved = std::make_shared<std::vector<MoveResult>>();
    jobs_.start(
        keys, QStringLiteral("%1 \u2026 (%2)").arg(going.constFirst()).arg(going.size()), total,
        [this, moved, going, from_folder, to_folder](JobControl& control) {
            // The sizes of the files already dealt with. With files of 10 and 20 MB, halfway
            // through the second the job reports 10 + 10 = 20 of 30 MB.
            qint64 before = 0;
            for (const QString& name : going) {
                const QString source = FilePath(from_folder).joined(name).text();
                // After a cancel the loop goes on, giving each remaining name a result of its own,
                // because finish_batch pairs names and results by index. Files moved before the
                // cancel stay moved and are counted as done.
                if (control.cancelled()) {
                    MoveResult stopped;
                    stopped.stop = MoveResult::Stop::Cancelled;
                    moved->push_back(std::move(stopped));
                    continue;
                }
                // Read before the move, since afterwards the source is no longer there to be
                // measured.
                const qint64 size = std::max<qint64>(0, state_of(source).size);
                moved->push_back(move_file(source, FilePath(to_folder).joined(name).text(), fs_, [&control, before](qint64 copied) {
                    control.set_done(before + copied);
                    return !control.cancelled();
                }));
                // Added even when the file failed, so the progress goes on to the next file from
                // the right place.
                before += size;
                control.set_done(before);
            }
        },
        [this, from, from_folder, to_folder, going, parts, moved, origin, step, failures, picks = picks_]() mutable {
            // `picks` is the value `picks_` had when the job started. If it has changed since, the
            // finished batch does not take over the highlight.
            const bool picked_since = picks != picks_;
            const Outcome outcome = finish_batch(from, from_folder, to_folder, going, parts, std::move(*moved), origin, step,
                                                 std::move(failures), !picked_since);
            // The caller got Started long before, so the real outcome can only reach it by this
            // signal.
            Q_EMIT job_finished(outcome, from, origin);
        });
    // The count covers the names being copied. Those refused before the start are not reported
    // here: they were captured by the job and come with its final outcome.
    Outcome started = Outcome::about(Outcome::Kind::Started, going.constFirst());
    started.count = int(going.size());
    return started;
}

// Turns the raw results into failures, step data and list changes. `names`, `parts` and `moved`
// belong together by index. The lists are compared by folder rather than by side, since a side may
// show another folder by the time a job ends.
Outcome Workspace::finish_batch(Side from, const QString& from_folder, const QString& to_folder, const QStringList& names,
                                const std::vector<int>& parts, std::vector<MoveResult> moved, Origin origin,
                                const std::shared_ptr<Step>& step, std::vector<Outcome::Failure> failures, bool highlight) {
    const Side to = other_side(from);
    QStringList done;
    QStringList replaced_back;
    std::vector<Step> done_parts;
    if (origin == Origin::Forward)
        done_parts.reserve(moved.size());
    done.reserve(names.size());
    for (int i = 0; i < names.size() && std::size_t(i) < moved.size(); ++i) {
        const QString& name = names.at(i);
        MoveResult& result = moved[std::size_t(i)];
        // A taken name and a cancel have messages of their own, so both are tested before the
        // general status.
        if (result.stop == MoveResult::Stop::NameTaken) {
            failures.push_back(failure(name, name_taken(name, to_folder)));
            continue;
        }
        if (result.stop == MoveResult::Stop::Cancelled) {
            failures.push_back(failure(
                name, Status::failure(QCoreApplication::translate("kitvane", "The copy of %1 was cancelled: it is where it was, whole.").arg(name))));
            continue;
        }
        if (!result.status) {
            failures.push_back(failure(name, std::move(result.status)));
            continue;
        }
        done.push_back(name);
        switch (origin) {
        case Origin::Forward: {
            Step part;
            // The parts carry the kind Move while the whole step is a Batch: undo_batch and
            // redo_batch look at the first part to tell moves from deletes.
            part.kind = Step::Kind::Move;
            part.name = name;
            part.side = from;
            part.from_folder = from_folder;
            part.to_folder = to_folder;
            part.replaced_in_trash = result.replaced_in_trash;
            done_parts.push_back(std::move(part));
            break;
        }
        case Origin::Undo: {
            // The file the move had replaced goes back to its place.
            Step& part = step->parts[std::size_t(parts[std::size_t(i)])];
            // In an undo, `from_folder` is where the first move had put the file. If A replaced an
            // older A there, the newer one has just left, and only now is the place free for the
            // older one from the trash.
            if (!part.replaced_in_trash.isEmpty()) {
                if (Status back = take_back_from_trash(part.replaced_in_trash, FilePath(from_folder).joined(name).text(), fs_); back)
                    replaced_back.push_back(name);
                else
                    failures.push_back(failure(name, std::move(back)));
            }
            break;
        }
        case Origin::Redo:
            // A redo may have put a replaced file into the trash anew, so the next undo needs this
            // path and not the earlier one. It becomes empty where nothing was replaced this time.
            step->parts[std::size_t(parts[std::size_t(i)])].replaced_in_trash = result.replaced_in_trash;
            break;
        }
    }
    // The lists take the change at once: the name joins its new list before it leaves the old.
    for (AddonList* shown : {&disabled_, &active_}) {
        if (shown->folder() == to_folder)
            shown->put(done);
    }
    // Where both paths lead to the same folder, the files are still in it and must not be taken
    // off the list.
    if (!state_of(from_folder).same_file_as(state_of(to_folder))) {
        for (AddonList* shown : {&disabled_, &active_}) {
            if (shown->folder() == from_folder)
                shown->take(done);
        }
    }
    // This has to follow the removal above: the restored files bear the same names as those that
    // just left, and would be taken off with them.
    for (AddonList* shown : {&disabled_, &active_}) {
        if (!replaced_back.isEmpty() && shown->folder() == from_folder)
            shown->put(replaced_back);
    }
    if (to == Side::Active)
        (void)deleted_.remove(done);  // a list that cannot be rewritten asks again next time
    if (!highlight || done.isEmpty()) {
        follower_.operation_done();
    } else {
        // If the side the files went to now shows another folder, the highlight goes to the
        // opposite side.
        const Side at = list(to).folder() == to_folder ? to : from;
        follower_.moved(done, at);
        if (origin != Origin::Forward)
            follower_.picked(at);
    }
    // An undo or redo works on a step that exists already, so only a first move announces one. It
    // holds just the names that moved, and a later undo leaves the failed ones alone.
    if (origin == Origin::Forward && !done_parts.empty()) {
        step->kind = Step::Kind::Batch;
        step->side = from;
        step->from_folder = from_folder;
        step->to_folder = to_folder;
        step->parts = std::move(done_parts);
        Q_EMIT step_done(*step);
    }
    return batch_outcome(int(done.size()), std::move(failures));
}

Outcome Workspace::delete_addons(Side side, const QStringList& names, bool remember, bool for_good) {
    if (names.size() == 1)
        return delete_named(side, names.constFirst(), remember, for_good);
    const QString folder = list(side).folder();
    if (folder.isEmpty())
        return Outcome::because(Outcome::Kind::NoFolder);
    if (names.isEmpty())
        return Outcome::because(Outcome::Kind::NothingSelected);
    std::vector<Outcome::Failure> failures;
    QStringList going;
    for (const QString& name : names) {
        if (busy(side, name))
            failures.push_back(failure(name, still_copied(name)));
        else
            going.push_back(name);
    }
    // The names go on the deleted add-ons list before the files go, in one writing, so that no
    // end of the program between the two loses them; those not deleted come off again.
    QSet<QString> listed_before;
    // Names that were on the list before this delete are noted, so that neither a failed delete
    // nor a later undo takes them off.
    for (const QString& name : going) {
        if (deleted_.deleted_on(name))
            listed_before.insert(name);
    }
    Status listed = Status::success();
    if (remember)
        listed = deleted_.add(going);
    // False also when the list could not be written. The files are deleted all the same, and the
    // failed writing is reported at the end.
    const bool newly_listed = remember && listed.ok();
    std::vector<Step> parts;
    QStringList unlist;
    for (const QString& name : going) {
        QString in_trash;
        Outcome deleted = folders_.delete_addon(side, name, for_good, &in_trash);
        if (!deleted) {
            // Here the reason is a text and not a status, so it goes into `refused`, where
            // batch_outcome looks first.
            if (deleted.kind == Outcome::Kind::TrashRefused)
                failures.push_back({name, Status::success(), deleted.reason});
            else
                failures.push_back(failure(name, std::move(deleted.status)));
            if (newly_listed && !listed_before.contains(name))
                unlist.push_back(name);
            continue;
        }
        follower_.deleted(name, side);
        Step part;
        part.kind = Step::Kind::Delete;
        part.name = name;
        part.side = side;
        part.to_folder = folder;
        part.in_trash = in_trash;
        // True only where this delete added the name. If A was listed before and B was not, an
        // undo takes B off the list and leaves A on it.
        part.listed = newly_listed && !listed_before.contains(name);
        parts.push_back(std::move(part));
    }
    (void)deleted_.remove(unlist);
    // Counted before the parts are moved into the step, which leaves the vector without them.
    const int count = int(parts.size());
    // Files deleted for good cannot be had back.
    if (!for_good && !parts.empty()) {
        Step step;
        step.kind = Step::Kind::Batch;
        step.side = side;
        step.to_folder = folder;
        step.parts = std::move(parts);
        Q_EMIT step_done(step);
    }
    Outcome outcome = batch_outcome(count, std::move(failures));
    // A list that could not be written is reported only if no delete failed, and the count still
    // tells how many files went.
    if (outcome.ok() && !listed) {
        outcome = Outcome::failed(std::move(listed));
        outcome.count = count;
    }
    return outcome;
}

// The first part speaks for the whole batch, as its parts share kind, side and folders. Moves run
// through move_batch with side and folders swapped; deletes are taken back here, one by one.
Outcome Workspace::undo_batch(const std::shared_ptr<Step>& step) {
    if (step->parts.empty())
        return Outcome::done();
    const Step& first = step->parts.front();
    QStringList names;
    for (const Step& part : step->parts)
        names.push_back(part.name);
    if (first.kind == Step::Kind::Move)
        return move_batch(other_side(first.side), first.to_folder, first.from_folder, names, Origin::Undo, step);
    // Deletes: each add-on back from the trash, and off the deleted add-ons list where the
    // delete put it there.
    std::vector<Outcome::Failure> failures;
    QStringList back;
    QStringList unlist;
    for (Step& part : step->parts) {
        if (Status taken = take_back_from_trash(part.in_trash, FilePath(part.to_folder).joined(part.name).text(), fs_); !taken) {
            failures.push_back(failure(part.name, std::move(taken)));
            continue;
        }
        back.push_back(part.name);
        if (part.listed)
            unlist.push_back(part.name);
    }
    (void)deleted_.remove(unlist);
    for (AddonList* shown : {&disabled_, &active_}) {
        if (shown->folder() == first.to_folder)
            shown->put(back);
    }
    const Side at = list(first.side).folder() == first.to_folder ? first.side : other_side(first.side);
    // The fallback side may not show the folder either, in which case nothing is highlighted.
    if (!back.isEmpty() && list(at).folder() == first.to_folder) {
        follower_.moved(back, at);
        follower_.picked(at);
    }
    return batch_outcome(int(back.size()), std::move(failures));
}

Outcome Workspace::redo_batch(const std::shared_ptr<Step>& step) {
    if (step->parts.empty())
        return Outcome::done();
    const Step& first = step->parts.front();
    QStringList names;
    for (const Step& part : step->parts)
        names.push_back(part.name);
    if (first.kind == Step::Kind::Move)
        return move_batch(first.side, first.from_folder, first.to_folder, names, Origin::Redo, step);
    std::vector<Outcome::Failure> failures;
    QStringList relist;
    // As in the first delete, the names are listed before the files go, but only those that delete
    // had added itself. Any that fail below come off again.
    for (const Step& part : step->parts) {
        if (part.listed)
            relist.push_back(part.name);
    }
    (void)deleted_.add(relist);
    QStringList gone;
    QStringList unlist;
    for (Step& part : step->parts) {
        const QString path = FilePath(part.to_folder).joined(part.name).text();
        if (jobs_.busy_with(path)) {
            failures.push_back(failure(part.name, still_copied(part.name)));
            if (part.listed)
                unlist.push_back(part.name);
            continue;
        }
        DeleteResult deleted = delete_addon_file(path, fs_);
        if (!deleted) {
            if (part.listed)
                unlist.push_back(part.name);
            // A nonzero `trash_refused` is a reason code, described in words for `refused`;
            // otherwise the status holds the error.
            failures.push_back(deleted.trash_refused != 0
                                   ? Outcome::Failure{part.name, Status::success(), describe_reason(deleted.trash_refused)}
                                   : failure(part.name, std::move(deleted.status)));
            continue;
        }
        // The file now has a new place in the trash, and the next undo must look there.
        part.in_trash = deleted.in_trash;
        gone.push_back(part.name);
    }
    (void)deleted_.remove(unlist);
    for (AddonList* shown : {&disabled_, &active_}) {
        if (shown->folder() == first.to_folder)
            shown->take(gone);
    }
    for (const QString& name : gone)
        follower_.deleted(name, first.side);
    return batch_outcome(int(gone.size()), std::move(failures));
}

}  // namespace kitvane
