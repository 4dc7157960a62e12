// The moves of add-ons between the two folders, one or many at once, as one step: as they run
// (at once, or as one job where they copy), and as they are taken back and done again.
#include "addons/workspace.h"

#include "addons/move_file.h"
#include "addons/name_outcomes.h"
#include "platform/file_path.h"


namespace kitvane {

// The names a run of moves takes, and what became of those it could not even start.
struct Workspace::MovesRun {
    QStringList names;               // the names going, in order
    std::vector<std::size_t> parts;  // for each name going, its part of the step
    std::vector<NameOutcome> failed;
    qsizetype asked = 0;  // the names the run was asked to move
};

Outcome Workspace::move(Side from) {
    QStringList names = selected_names(from);
    if (names.size() < 2) {
        const QString highlighted = selected_name(from);
        names = highlighted.isEmpty() ? QStringList() : QStringList{highlighted};
    }
    return move_names(from, names);
}

Outcome Workspace::move_names(Side from, const QStringList& names) {
    const QString from_folder = list(from).folder();
    const QString to_folder = list(other_side(from)).folder();
    if (from_folder.isEmpty() || to_folder.isEmpty())
        return Outcome::because(Outcome::Kind::NoFolder);
    if (names.isEmpty())
        return Outcome::because(Outcome::Kind::NothingSelected);
    auto step = std::make_shared<Step>(*this, Step::Kind::Move, from, from_folder, to_folder);
    step->parts.reserve(std::size_t(names.size()));
    for (const QString& name : names)
        step->parts.push_back({name, {}, {}, {}, false, false});
    return run_moves(step, Origin::Forward);
}

Outcome Workspace::move_dragged(Side to, const QString& folder, const QStringList& names) {
    const Side from = other_side(to);
    if (folder != list(from).folder())
        return Outcome::done();  // the list has moved on since the drag began
    QStringList listed;
    for (const QString& name : names) {
        if (list(from).lists(name))
            listed.push_back(name);
    }
    if (listed.isEmpty())
        return Outcome::done();
    return move_names(from, listed);
}

Outcome Workspace::run_moves(const std::shared_ptr<Step>& step, Origin origin) {
    const bool back = origin == Origin::Undo;
    const QString& from_folder = back ? step->to_folder : step->from_folder;
    const QString& to_folder = back ? step->from_folder : step->to_folder;
    const Side from = back ? other_side(step->side) : step->side;
    MovesRun run;
    std::vector<bool> may_replace;  // for each name going, whether it may take the place of another file
    run.names.reserve(qsizetype(step->parts.size()));
    const bool copying = jobs_.busy();  // only a file being copied is refused
    for (std::size_t i = 0; i < step->parts.size(); ++i) {
        const Step::Part& part = step->parts[i];
        if (part.done != back)
            continue;  // taken back already, or done already
        ++run.asked;
        if (copying && jobs_.busy_with(FilePath(from_folder).joined(part.name).text())) {
            run.failed.push_back({part.name, Outcome::about(Outcome::Kind::Busy, part.name)});
            continue;
        }
        // Taken back or again, nothing is put in the place of another file: only the very file
        // the move replaced at first, back in its place since, goes into the trash again.
        run.names.push_back(part.name);
        run.parts.push_back(i);
        may_replace.push_back(origin == Origin::Forward || (origin == Origin::Redo && !part.replaced_in_trash.isEmpty()));
    }
    if (run.names.isEmpty())
        return outcome_of(run.asked, 0, std::move(run.failed));

    // The names share their two folders: either all are renamed or all are copied.
    if (!move_copies(FilePath(from_folder).joined(run.names.constFirst()).text(), to_folder)) {
        std::vector<MoveResult> moved =
            move_files_within(from_folder, to_folder, run.names, may_replace, list(from).all_names().size(), fs_);
        return finish_moves(step, origin, std::move(run), std::move(moved), true);
    }

    // A copy that may not replace a file is refused before the job starts where the name is
    // taken already; a file that takes it while the job runs is left as it is too (move_file).
    MovesRun copied;
    std::vector<bool> replacing;
    copied.asked = run.asked;
    copied.failed = std::move(run.failed);
    for (qsizetype g = 0; g < run.names.size(); ++g) {
        const QString& name = run.names.at(g);
        const FileState target = name_state_of(FilePath(to_folder).joined(name).text());
        if (!may_replace[std::size_t(g)] && target.exists &&
            !target.same_file_as(name_state_of(FilePath(from_folder).joined(name).text()))) {
            copied.failed.push_back({name, Outcome::name_taken(name, to_folder)});
            continue;
        }
        copied.names.push_back(name);
        copied.parts.push_back(run.parts[std::size_t(g)]);
        replacing.push_back(may_replace[std::size_t(g)]);
    }
    if (copied.names.isEmpty())
        return outcome_of(copied.asked, 0, std::move(copied.failed));

    // Across disks: one job copies them all, one after another, with one progress.
    QStringList keys;
    qint64 total = 0;
    for (const QString& name : copied.names) {
        keys.push_back(FilePath(from_folder).joined(name).text());
        total += std::max<qint64>(0, state_of(keys.back()).size);
    }
    const QString& first = copied.names.constFirst();
    const QString label = copied.names.size() == 1 ? first : QStringLiteral("%1 \u2026 (%2)").arg(first).arg(copied.names.size());
    auto moved = std::make_shared<std::vector<MoveResult>>();
    const QStringList names = copied.names;  // for the job; the run itself goes to its end
    Outcome started = Outcome::about(Outcome::Kind::Started, first);
    started.count = int(copied.names.size());
    jobs_.start(
        keys, label, total,
        [this, moved, names, replacing, from_folder, to_folder](JobControl& control) {
            qint64 before = 0;
            for (qsizetype i = 0; i < names.size(); ++i) {
                const QString& name = names.at(i);
                const QString source = FilePath(from_folder).joined(name).text();
                if (control.cancelled()) {
                    MoveResult stopped;
                    stopped.stop = MoveResult::Stop::Cancelled;
                    moved->push_back(std::move(stopped));
                    continue;
                }
                const qint64 size = std::max<qint64>(0, state_of(source).size);
                const auto watch = [&control, before](qint64 done) {
                    control.set_done(before + done);
                    return !control.cancelled();
                };
                moved->push_back(move_file_noted(journal_, source, FilePath(to_folder).joined(name).text(), fs_, watch,
                                                 replacing[std::size_t(i)]));
                before += size;
                control.set_done(before);
            }
        },
        [this, from, step, origin, run = std::move(copied), moved, picks = picks_]() mutable {
            // The user has picked another add-on meanwhile: the highlight stays where it is.
            const bool picked_since = picks != picks_;
            const Outcome outcome = finish_moves(step, origin, std::move(run), std::move(*moved), !picked_since);
            Q_EMIT job_finished(outcome, from, origin, Step::Kind::Move);
        });
    return started;
}

Outcome Workspace::finish_moves(const std::shared_ptr<Step>& step, Origin origin, MovesRun run,
                                std::vector<MoveResult> moved, bool highlight) {
    const bool back = origin == Origin::Undo;
    const QString& from_folder = back ? step->to_folder : step->from_folder;
    const QString& to_folder = back ? step->from_folder : step->to_folder;
    const Side from = back ? other_side(step->side) : step->side;
    const Side to = other_side(from);
    using Fate = Outcome::SameName::Fate;
    QStringList done;
    QStringList replaced_back;
    std::vector<Outcome::SameName> same_names;
    done.reserve(run.names.size());
    for (qsizetype i = 0; i < run.names.size() && std::size_t(i) < moved.size(); ++i) {
        const QString& name = run.names.at(i);
        MoveResult& result = moved[std::size_t(i)];
        if (result.stop == MoveResult::Stop::TargetKept)
            same_names.push_back({name, Fate::Kept, {}});
        if (result.stop == MoveResult::Stop::NameTaken) {
            run.failed.push_back({name, Outcome::name_taken(name, to_folder)});
            continue;
        }
        if (result.stop == MoveResult::Stop::Cancelled) {
            run.failed.push_back({name, Outcome::about(Outcome::Kind::Cancelled, name)});
            continue;
        }
        if (!result.status) {
            run.failed.push_back({name, Outcome::failed(std::move(result.status))});
            continue;
        }
        done.push_back(name);
        Step::Part& part = step->parts[run.parts[std::size_t(i)]];
        part.done = !back;
        if (!back) {
            part.replaced_in_trash = result.replaced_in_trash;
            if (!part.replaced_in_trash.isEmpty())
                same_names.push_back({name, Fate::Trashed, part.replaced_in_trash});
        } else if (!part.replaced_in_trash.isEmpty()) {
            // The file the move had replaced goes back to its place.
            if (Status taken = take_back_from_trash(part.replaced_in_trash, FilePath(from_folder).joined(name).text(), fs_); taken) {
                replaced_back.push_back(name);
                same_names.push_back({name, Fate::PutBack, {}});
            } else {
                run.failed.push_back({name, Outcome::failed(std::move(taken))});
                same_names.push_back({name, Fate::LeftInTrash, part.replaced_in_trash});
            }
        }
    }
    // The lists take the change the moves made; anything else that changed comes through the
    // folder watcher. A name joins its new list before it leaves the old one, so that it is
    // never in neither. A move onto the folder itself changes nothing.
    show_added(to_folder, done);
    if (!state_of(from_folder).same_file_as(state_of(to_folder)))
        show_removed(from_folder, done);
    show_added(from_folder, replaced_back);
    if (to == Side::Active)
        (void)deleted_.remove(done);  // a list that cannot be rewritten asks again next time
    // The moved add-ons are highlighted where they went (and shown, after an undo or a redo),
    // unless the user has picked another one while they were being copied.
    if (highlight && !done.isEmpty())
        show_at(to, to_folder, done, origin != Origin::Forward);
    else
        follower_.operation_done();
    if (origin == Origin::Forward) {
        // The new step holds the names moved.
        std::erase_if(step->parts, [](const Step::Part& part) { return !part.done; });
        if (!step->parts.empty())
            Q_EMIT step_done(step);
    }
    Outcome outcome = outcome_of(run.asked, int(done.size()), std::move(run.failed));
    outcome.same_names = std::move(same_names);
    return outcome;
}

}  // namespace kitvane
