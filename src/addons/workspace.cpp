/*
 * Ties the two add-on lists, the info pane, the notes index, the folder watcher and the jobs
 * together, so that a change in one reaches the others. The constructor wires their signals; after
 * that, calls from the windows change the state here and the results go back as return values and
 * signals. start_up() comes before the first show_type(), which gives the lists their folders. An
 * install runs at once or as a job, and both ways end in finish_install(), which updates the lists
 * and notes and reports the step.
 */
#include "addons/workspace.h"
#include "platform/file_path.h"

#include "addons/launch_game.h"

#include "platform/path_bytes.h"
#include "platform/program_folder.h"


namespace kitvane {

Workspace::Workspace(Settings& settings, const ProgramFiles& files, ProgramStarter& starter, FileSystem& fs,
                     QObject* parent)
    : Workspace(settings, files, starter, fs, InfoSaver::Writer(), parent) {}

Workspace::Workspace(Settings& settings, const ProgramFiles& files, ProgramStarter& starter, FileSystem& fs,
                     InfoSaver::Writer info_writer, QObject* parent)
    : QObject(parent),
      settings_(settings),
      files_(files),
      starter_(starter),
      fs_(fs),
      pane_(fs, std::move(info_writer)),
      info_folder_file_(files, fs),
      folders_(active_, disabled_, settings_, fs),
      watcher_(active_, disabled_),
      deleted_(files),
      journal_(files.moves_in_flight_folder()) {
    pane_.set_info_folder(kInitialInfoFolder);
    connect(&watcher_, &FolderWatcher::refreshed, this, &Workspace::list_refreshed);
    connect(&watcher_, &FolderWatcher::unwatched_changed, &follower_, &PaneFollower::set_unfollowed);
    connect(&info_folder_file_, &InfoFolderFile::sync_failed, this, &Workspace::info_folder_not_written);
    connect(&pane_, &InfoPane::info_written, &notes_, &NotesIndex::take);
    // Both lists draw on the one notes index: they ask it by name when they filter and when they
    // need a rating or first line. A name without an entry gets an empty Info.
    for (AddonList* list : {&active_, &disabled_}) {
        list->set_notes_hold([this](const QString& name, const QString& searched) { return notes_.notes_hold(name, searched); });
        list->set_info_of([this](const QString& name) {
            const NotesIndex::Entry* entry = notes_.entry(name);
            return entry ? AddonList::Info{entry->rating, entry->first_line} : AddonList::Info{};
        });
        // New notes can change which names match the filter as well as the ratings, so a rebuild
        // triggers both updates.
        connect(&notes_, &NotesIndex::rebuilt, list, &AddonList::refilter);
        connect(&notes_, &NotesIndex::rebuilt, list, &AddonList::info_changed);
        connect(&notes_, &NotesIndex::entry_changed, list, [list](const QString& name) {
            if (list->sort() == SortOrder::Rating)
                return list->info_changed();  // the rows take their places again
            // A name this list does not show has no row, and then nothing is signalled.
            if (const int row = list->row_of(name); row >= 0)
                Q_EMIT list->dataChanged(list->index(row), list->index(row), {AddonList::RatingRole, AddonList::NotesLineRole});
        });
    }
}

void Workspace::set_filter(const QString& text) {
    for (const Side side : {Side::Disabled, Side::Active}) {
        QItemSelectionModel& chosen = selection(side);
        // The names are taken before the filter changes, because a reset of the model clears both
        // the selection and the current index.
        const QStringList selected = kitvane::selected_names(chosen);
        const QString current = chosen.currentIndex().data(AddonList::NameRole).toString();
        list(side).set_filter(text);
        // A change shown as a reset loses the selection: it is put back on the names still shown.
        if (!chosen.hasSelection() && !selected.isEmpty()) {
            // The current name goes first, but only where it was selected too: with a and b
            // selected and b current, the names put back are b, a.
            QStringList kept = selected;
            if (kept.removeAll(current) > 0)
                kept.prepend(current);
            (void)select_names(chosen, kept);
        }
    }
}

void Workspace::set_sort(SortOrder order) {
    for (AddonList* list : {&disabled_, &active_})
        list->set_sort(order);
}

// The lists get their rows first; the notes follow through the index's rebuilt signal, which
// filters the lists again.
void Workspace::read_again() {
    watcher_.read_now();
    notes_.rebuild(info_folder());
}

QString Workspace::selected_name(Side side) const {
    return kitvane::selected_name(side == Side::Active ? active_selection_ : disabled_selection_);
}

QStringList Workspace::selected_names(Side side) const {
    return kitvane::selected_names(side == Side::Active ? active_selection_ : disabled_selection_);
}

StartUpResult Workspace::start_up() {
    StartUpResult result = kitvane::start_up(files_, settings_);
    // A move the last run left cut short is finished where its copy is whole, before any list
    // shows the add-on in both folders.
    MoveJournal::Finished cut_short = journal_.finish_cut_short(fs_);
    // These are filled in before the first-run return, so that a first run reports the moves as
    // well.
    result.moves_finished = std::move(cut_short.finished);
    result.moves_left_in_both = std::move(cut_short.kept);
    result.move_notes_unreadable = cut_short.unreadable;
    // On a first run the info folder stays at kInitialInfoFolder and nothing is written for it
    // here.
    if (result.first_run)
        return result;
    follower_.set_start_up_text(result.status_text);
    // The text taken from KVSET.KVD is written back to it, as every change of the text is.
    // Left out are the writes that would change nothing: a KVSET.KVD that could not be read is
    // left as it is, and one that holds exactly the record it would get (which spares a long
    // text a second writing and syncing at every start).
    if (result.info_folder_unreadable || files_.holds_info_folder(result.info_folder))
        show_info_folder(result.info_folder);
    else
        (void)set_info_folder(result.info_folder);
    return result;
}

// The folders are set first, because hide_info_files() compares them with the info folder and the
// watcher follows the folders the lists show.
void Workspace::show_type(int n) {
    folders_.show_type_folders(n);
    hide_info_files();
    watcher_.follow();
}

// Folders are compared by identity on the disk, not by their text, so two spellings of one folder
// match. An empty info folder or an empty list folder never hides anything.
void Workspace::hide_info_files() {
    const FileState info = info_folder().isEmpty() ? FileState{} : state_of(info_folder());
    for (AddonList* list : {&active_, &disabled_})
        list->set_hides_info_files(info.is_dir && !list->folder().isEmpty() && info.same_file_as(state_of(list->folder())));
}

bool Workspace::show_info_folder(const QString& text) {
    if (text == pane_.info_folder())
        return false;
    // The pane holds the text that info_folder() returns, so it has to take the new one before
    // hide_info_files() reads it.
    pane_.set_info_folder(text);
    hide_info_files();
    notes_.rebuild(text);
    Q_EMIT info_folder_changed(text);
    return true;
}

// The same text again succeeds without a write. After a failed write the new text stays in use,
// and only the file lags behind.
Status Workspace::set_info_folder(const QString& text) {
    if (!show_info_folder(text))
        return Status::success();
    Status written = info_folder_file_.write(text);
    if (!written)
        Q_EMIT info_folder_not_written(written.message());
    return written;
}

void Workspace::flush() {
    pane_.flush();
    (void)info_folder_file_.sync_now();
}

void Workspace::pick(Side side) {
    // The count lets work that ends later see that the user has picked something else since it
    // began.
    ++picks_;
    follower_.picked(side);
}

InstallResult Workspace::install(const QString& source_path, const QString& destination_text) {
    const QString name = FilePath(source_path).file_name();
    // A file that fails the check takes the direct way too, so the caller gets the refusal at once
    // instead of a job.
    if (!check_install(source_path, name, destination_text) || !move_copies(source_path, destination_text))
        return finish_install(kitvane::install(source_path, name, destination_text, fs_), destination_text);
    // Across disks the file is copied, as a job.
    InstallResult started;
    started.source = source_path;
    started.target = FilePath(destination_text).joined(name).text();
    started.started = true;
    // Both callbacks share this result and keep it alive after install() has returned: the first
    // fills it in, the second reads it when the job is done.
    auto result = std::make_shared<InstallResult>();
    jobs_.start(
        source_path, name, state_of(source_path).size,
        [this, result, source_path, name, destination_text](JobControl& control) {
            *result = kitvane::install(source_path, name, destination_text, fs_, [&control](qint64 copied) {
                control.set_done(copied);
                // Each progress report also answers whether to go on, which is how a cancelled job
                // ends its copying.
                return !control.cancelled();
            });
        },
        [this, result, destination_text] {
            // The lists, the notes and the deleted add-ons list are touched only here, once the
            // copying is over, and not in the work itself.
            const InstallResult finished = finish_install(std::move(*result), destination_text);
            Q_EMIT install_finished(finished);
        });
    return started;
}

// Finishes an install whether it ran at once or as a job. A failed one changes no list and makes
// no step, but the follower is still told that the operation is over.
InstallResult Workspace::finish_install(InstallResult result, const QString& destination) {
    const QString name = FilePath(result.target).file_name();
    if (result.status) {
        (void)deleted_.remove(name);  // a list that cannot be rewritten asks again next time
        show_added(destination, {name});
        notes_.reread(info_folder(), name);  // an info file may have come with it
        // A destination that is not the active list's folder counts as Disabled, even where
        // neither list shows it.
        const Side side = list(Side::Active).folder() == destination ? Side::Active : Side::Disabled;
        auto step = std::make_shared<Step>(*this, Step::Kind::Install, side, FilePath(result.source).folder().text(), destination);
        // The part starts as done with in_trash empty: the installed file has a place in the trash
        // only after the step is taken back.
        step->parts.push_back({name, {}, {}, result.replaced_in_trash, false, true});
        Q_EMIT step_done(step);
    }
    follower_.operation_done();
    return result;
}

// Each file is handled on its own, so one that fails stops none of the others, and each one
// installed becomes a separate step.
DropResult Workspace::install_dropped(Side target, const QList<QUrl>& urls, const GoOn& go_on) {
    DropResult result;
    using Kind = DropResult::Problem::Kind;
    for (const QUrl& url : urls) {
        const QString path = FilePath::from_url(url).text();
        const FileState file = path.isEmpty() ? FileState{} : state_of(path);
        if (!file.exists) {
            result.problems.push_back({Kind::NotAFile, path.isEmpty() ? url.toDisplayString() : path, Status::success()});
            continue;
        }
        if (file.is_dir) {
            result.problems.push_back({Kind::Folder, path, Status::success()});
            continue;
        }
        if (!file.is_regular) {
            result.problems.push_back({Kind::NotAFile, path, Status::success()});
            continue;
        }
        const QString name = FilePath(path).file_name();
        // Without a go_on callback, files on the deleted list install unasked. A No counts neither
        // as installed nor as a problem.
        if (deleted_.deleted_on(name) && go_on && !go_on(name))
            continue;
        if (InstallResult installed = install(path, list(target).folder()); installed.status)
            ++result.installed;
        else
            result.problems.push_back({Kind::NotInstalled, path, std::move(installed.status)});
    }
    // Each file installed is shown by its install; the watcher shows whatever else changed.
    return result;
}

bool Workspace::busy(Side side, const QString& name) const {
    const QString& folder = list(side).folder();
    // Without a name or a folder there is no path to ask the jobs about, so the answer is false.
    return !name.isEmpty() && !folder.isEmpty() && jobs_.busy_with(FilePath(folder).joined(name).text());
}

Outcome Workspace::launch() { return launch_game(settings_.application_path(), starter_); }

ProgramFiles::RemoveResult Workspace::remove_all_files() { return files_.remove_all_files(info_folder(), fs_); }

}  // namespace kitvane
