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

// shared_from_this() gives the workspace a share in the step, so that a job started for it can
// hold it until it has finished. The step has to be owned by a shared_ptr already.
Outcome Step::take_back() { return workspace_.take_back(shared_from_this()); }

Outcome Step::do_again() { return workspace_.do_again(shared_from_this()); }

int Step::done_count() const {
    return int(std::count_if(parts.cbegin(), parts.cend(), [](const Part& part) { return part.done; }));
}

// A part whose undo put the replaced file back keeps its replaced_in_trash, so that alone does not
// mean the file is in the trash: done has to be true as well.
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
        return take_back_installs(step);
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

namespace {

// A step of more installed files than this is taken back as a job, the window going on
// meanwhile (an archive can install a great many).
constexpr std::size_t kInstallsAtOnce = 256;

}  // namespace

// What taking back the install of one file did to the disk, before the lists hear of it.
struct Workspace::InstallTakenBack {
    std::size_t part = 0;
    Outcome outcome = Outcome::done();
    bool trashed = false;        // the installed file went into the trash
    QString in_trash;
    TrashEntry entry;
    bool replaced_back = false;  // the file it had replaced is back in its place
};

// The files installed go into the trash, the last first; a step of many as one job.
Outcome Workspace::take_back_installs(const std::shared_ptr<Step>& step) {
    std::vector<std::size_t> parts;
    // The test comes before the decrement, so the unsigned index stops cleanly after 0 and an
    // empty step gives no parts. Three done parts give 2, 1, 0.
    for (std::size_t i = step->parts.size(); i-- > 0;) {
        if (step->parts[i].done)
            parts.push_back(i);
    }
    if (parts.size() <= kInstallsAtOnce) {
        std::vector<InstallTakenBack> back;
        back.reserve(parts.size());
        for (const std::size_t i : parts) {
            const Step::Part& part = step->parts[i];
            const QString path = FilePath(step->to_folder).joined(part.name).text();
            if (jobs_.busy_with(path)) {
                InstallTakenBack busy;
                busy.part = i;
                busy.outcome = Outcome::about(Outcome::Kind::Busy, part.name);
                back.push_back(std::move(busy));
                continue;
            }
            back.push_back(take_back_install_file(step->to_folder, part, fs_));
            back.back().part = i;
        }
        return finish_installs_back(*step, std::move(back));
    }
    // One job puts them all into the trash, with one progress counted in files, each file busy
    // until it is done; the lists and the step learn what became of each once it is done. The
    // job works on copies of the parts: the step itself changes only on the window's thread.
    std::vector<std::pair<std::size_t, Step::Part>> going;
    going.reserve(parts.size());
    QStringList keys;
    keys.reserve(qsizetype(parts.size()));
    // Joining an empty name gives the folder's share of the path once for all the keys. The keys
    // must read just as joined() with the name would, for that is the text busy_with is asked
    // about.
    const QString prefix = FilePath(step->to_folder).joined(QString()).text();
    for (const std::size_t i : parts) {
        going.emplace_back(i, step->parts[i]);
        keys.push_back(prefix + step->parts[i].name);
    }
    auto back = std::make_shared<std::vector<InstallTakenBack>>();
    const QString label = step->title.isEmpty() ? step->parts.front().name : step->title;
    jobs_.start(
        keys, label, qint64(going.size()),
        [this, folder = step->to_folder, going = std::move(going), back](JobControl& control) {
            back->reserve(going.size());
            qint64 count = 0;
            for (const auto& [i, part] : going) {
                // Parts not reached when the job is cancelled stay installed.
                if (control.cancelled())
                    break;
                // Results are added one by one, so after a cancel `back` holds just the parts
                // reached, and finish_installs_back tells the rest by their absence.
                back->push_back(take_back_install_file(folder, part, fs_));
                back->back().part = i;
                control.set_done(++count);
            }
        },
        [this, step, back] {
            const Outcome outcome = finish_installs_back(*step, std::move(*back));
            Q_EMIT job_finished(outcome, step->side, Origin::Undo, Step::Kind::Install);
        });
    Outcome started = Outcome::about(Outcome::Kind::Started, label);
    started.count = int(parts.size());
    return started;
}

// Works on the disk and its own result, without touching the lists or the step, so that it serves
// both the direct run and the job. The installed file has to leave the path before the file it
// replaced can come back to it.
Workspace::InstallTakenBack Workspace::take_back_install_file(const QString& folder, const Step::Part& part, FileSystem& fs) {
    InstallTakenBack back;
    const QString path = FilePath(folder).joined(part.name).text();
    DeleteResult trashed = delete_addon_file(path, fs);
    if (!trashed) {
        if (trashed.trash_refused != 0)
            back.outcome = Outcome::failed(Status::failure(
                QCoreApplication::translate("kitvane", "Cannot take back the install of %1: the trash cannot take it (%2).").arg(path, describe_reason(trashed.trash_refused))));
        else
            back.outcome = Outcome::failed(std::move(trashed.status));
        return back;
    }
    // From here the install counts as taken back, even if the replaced file cannot return: the
    // result then has both trashed set and a failed outcome.
    back.trashed = true;
    back.in_trash = trashed.in_trash;
    back.entry = trash_entry_at(back.in_trash);
    if (!part.replaced_in_trash.isEmpty()) {
        if (Status replaced = take_back_from_trash(part.replaced_in_trash, path, fs); !replaced)
            back.outcome = Outcome::failed(std::move(replaced));
        else
            back.replaced_back = true;
    }
    return back;
}

// Brings the step, then the lists, up to what happened on the disk. `back` may be shorter than the
// number of done parts, and each result finds its part by index.
Outcome Workspace::finish_installs_back(Step& step, std::vector<InstallTakenBack> back) {
    std::vector<NameOutcome> failed;
    std::vector<Outcome::SameName> same_names;
    QStringList removed;
    QStringList replaced;
    int count = 0;
    // Counted before the loop below clears done. With 300 files installed and a job cancelled
    // after 120 results, asked is 300 and the other 180 are reported as cancelled.
    const qsizetype asked = std::count_if(step.parts.cbegin(), step.parts.cend(), [](const Step::Part& part) { return part.done; });
    std::vector<bool> reached(step.parts.size(), false);
    for (InstallTakenBack& one : back) {
        Step::Part& part = step.parts[one.part];
        reached[one.part] = true;
        if (one.trashed) {
            part.in_trash = std::move(one.in_trash);
            part.trashed = std::move(one.entry);
            part.done = false;
            removed.push_back(part.name);
            ++count;
        }
        if (one.replaced_back)
            replaced.push_back(part.name);
        // replaced_in_trash stays filled even after the file is back: it tells install_again that
        // the file at the path may go into the trash again.
        if (one.trashed && !part.replaced_in_trash.isEmpty()) {
            if (one.replaced_back)
                same_names.push_back({part.name, Outcome::SameName::Fate::PutBack, {}});
            else
                same_names.push_back({part.name, Outcome::SameName::Fate::LeftInTrash, part.replaced_in_trash});
        }
        if (!one.outcome)
            failed.push_back({part.name, std::move(one.outcome)});
    }
    // Those a cancelled job did not reach are still installed.
    if (qsizetype(back.size()) < asked) {
        for (std::size_t i = 0; i < step.parts.size(); ++i) {
            // A part the trash refused is still done as well, but it was reached and has its own
            // failure, so it is not reported twice.
            if (step.parts[i].done && !reached[i])
                failed.push_back({step.parts[i].name, Outcome::about(Outcome::Kind::Cancelled, step.parts[i].name)});
        }
    }
    // A name whose replaced file came back is in both lists, so it has to be removed first and
    // added after; the other way round it would vanish from view though its file is there.
    show_removed(step.to_folder, removed);
    show_added(step.to_folder, replaced);
    if (!replaced.isEmpty())
        show_at(step.side, step.to_folder, {replaced.constLast()}, true);
    follower_.operation_done();
    std::reverse(same_names.begin(), same_names.end());  // in the order of the parts
    Outcome outcome = outcome_of(asked, count, std::move(failed));
    outcome.same_names = std::move(same_names);
    return outcome;
}

// Tries each part not done, from the first on; a failure is noted and the next part still gets its
// turn. Parts an undo could not take back are done still and are skipped.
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
        // Collected before the outcome may be moved into `failed`, and from failures too: a file
        // of the same name can have gone into the trash before the install itself failed.
        std::move(outcome.same_names.begin(), outcome.same_names.end(), std::back_inserter(same_names));
        if (!outcome)
            failed.push_back({part.name, std::move(outcome)});
    }
    Outcome outcome = outcome_of(asked, again, std::move(failed));
    outcome.same_names = std::move(same_names);
    return outcome;
}

// Clears the path, checks the file in the trash, then moves it back, in that order. Each early
// return leaves done false, so the part can be tried again; a failure after the first stage
// carries along what was trashed.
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
        // Noted before the stages that can still fail: the earlier place in the trash no longer
        // holds the file, and the next undo fetches it from here.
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

// Goes by folder, not by side: a list that shows another folder by now is left alone, and where
// both lists show this one both are updated.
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

// `names` must not be empty, and the lists must have the change already: the first name stands for
// all and has to be listed. If `side` shows another folder, the other side is tried; if neither
// fits, the follower is just told that the operation is over.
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
