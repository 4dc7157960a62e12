#pragma once

#include "addons/addon_folders.h"
#include "addons/addon_list.h"
#include "addons/archive_install.h"
#include "addons/deleted_addons.h"
#include "addons/folder_watcher.h"
#include "addons/info_pane.h"
#include "addons/install.h"
#include "addons/job_runner.h"
#include "addons/notes_index.h"
#include "addons/move_file.h"
#include "addons/move_journal.h"
#include "addons/pane_follower.h"
#include "addons/side.h"
#include "addons/step.h"
#include "platform/file_system.h"
#include "platform/program_starter.h"
#include "platform/status.h"
#include "settings/info_folder_file.h"
#include "settings/program_files.h"
#include "settings/settings.h"
#include "settings/start_up.h"

#include <QItemSelectionModel>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

namespace kitvane {

// The info folder text before the start-up has set it.
inline const QString kInitialInfoFolder = QStringLiteral("C:\\");

// What became of the files dropped on a list: how many were installed, and each that was not.
struct DropResult {
    struct Problem {
        enum class Kind { NotAFile, Folder, NotInstalled };
        Kind kind = Kind::NotAFile;
        QString what;  // the file's path (as path text), or the link as shown where it names none
        Status status = Status::success();  // NotInstalled: why
    };
    int installed = 0;
    std::vector<Problem> problems;
};

// Everything the main window works on, in one place, and the windows' only way to it: the two
// add-on lists with their selections, the info pane and what it follows, the operations on the
// add-on folders, the deleted add-ons list and the info folder text. The windows show it and feed
// the user's changes back; it reports what happened and leaves every word to the windows.
//
// The info folder text is kept in KVSET.KVD: every change of it rewrites that file, which is
// synced to the disk once the changes pause (InfoFolderFile) and by flush().
//
// A move or an install whose file lies on another disk than its folder copies the file: that
// runs as a job (JobRunner), the operation answering Started at once and job_finished telling
// later what became of it. Every operation done, at once or as a job, is reported as a Step
// (step_done) that can be taken back and done again (Step).
class Workspace : public QObject {
    Q_OBJECT
public:
    // Who asked for a piece of work: the user, or the history taking a step back or again.
    enum class Origin { Forward, Undo, Redo };

    Workspace(Settings& settings, const ProgramFiles& files, ProgramStarter& starter, FileSystem& fs,
              QObject* parent = nullptr);
    // With the writer of the info saves given (benchmarks slow it down).
    Workspace(Settings& settings, const ProgramFiles& files, ProgramStarter& starter, FileSystem& fs,
              InfoSaver::Writer info_writer, QObject* parent = nullptr);

    // A list and its selection, the one selection there is of it: the views show and change it,
    // the operations act on it.
    AddonList& list(Side side) { return side == Side::Active ? active_ : disabled_; }
    const AddonList& list(Side side) const { return side == Side::Active ? active_ : disabled_; }
    QItemSelectionModel& selection(Side side) { return side == Side::Active ? active_selection_ : disabled_selection_; }
    // The one name highlighted in that list (the keyboard position where it is selected), or the
    // empty text; and every name selected there, in the list's order.
    QString selected_name(Side side) const;
    QStringList selected_names(Side side) const;
    AddonList& active_list() { return active_; }
    AddonList& disabled_list() { return disabled_; }
    InfoPane& info_pane() { return pane_; }
    const PaneFollower& follower() const { return follower_; }
    // What each add-on's info file says (rating, start of the notes): read from the info folder
    // away from the window's thread whenever that folder changes, and kept in step with every
    // save of the pane and every install.
    NotesIndex& notes_index() { return notes_; }
    const NotesIndex& notes_index() const { return notes_; }
    // Narrows both lists to the names holding `text`, or whose notes do (AddonList::set_filter);
    // the names selected and still shown stay selected. The empty text shows every name.
    void set_filter(const QString& text);
    // The order of both lists' rows.
    void set_sort(SortOrder order);
    SortOrder sort() const { return active_.sort(); }
    // Reads both folders again, and the info folder into the notes index.
    void read_again();
    const DeletedAddons& deleted_addons() const { return deleted_; }
    const ProgramFiles& program_files() const { return files_; }

    // Reads the program-folder files and the last profile into the settings, and finishes the
    // moves onto another disk the last run left cut short (MoveJournal). On a normal start
    // the info folder text becomes the one stored (empty, and KVSET.KVD left alone, where that
    // file could not be read); the type to show is left to the caller.
    StartUpResult start_up();

    // The info folder text, used as typed. Setting another text rewrites KVSET.KVD; a failed
    // write is returned and also reported through info_folder_not_written, as is a failed sync
    // of it later.
    const QString& info_folder() const { return pane_.info_folder(); }
    Status set_info_folder(const QString& text);

    // Shows type n (1 to 4) in the two lists, and watches their folders from then on. The pane
    // keeps the add-on it shows.
    void show_type(int n);

    // Waits until the info saves are on the disk and KVSET.KVD is synced: the program's end.
    void flush();

    // The user picked the name highlighted in that list: the pane shows it.
    void pick(Side side);
    // "Erase Info".
    void erase_info() { follower_.erase_info(); }
    // The text the status line shows while nothing more urgent is said.
    void set_start_up_text(const QString& text) { follower_.set_start_up_text(text); }

    // Activate (from the disabled list) and Unactivate (from the active one): moves the names
    // selected in `from` (the one highlighted, where no more are) to the other list's folder, as
    // move_names() does.
    Outcome move(Side from);
    // Names dragged from a list showing `folder` and dropped on the other list: those it still
    // lists are moved as move_names() moves them. A drag from a folder no list shows any longer
    // does nothing (Done).
    Outcome move_dragged(Side to, const QString& folder, const QStringList& names);
    Outcome move_dragged(Side to, const QString& folder, const QString& name) { return move_dragged(to, folder, QStringList{name}); }
    // Moves those names of the list of `from` to the other list's folder, as one step; where the
    // files are copied (another disk) as one job. A name that cannot be moved stops none of the
    // others (outcome_of: one name's outcome is its own). The moved names are highlighted where
    // they went. An add-on activated is no longer on the deleted add-ons list.
    Outcome move_names(Side from, const QStringList& names);

    // "Delete Unactivated Addon" and "Delete Activated Addon": deletes the names selected in that
    // list (the one highlighted, where no more are), as delete_addons() does.
    Outcome delete_addon(Side side, bool remember, bool for_good = false);
    // Deletes those names of that list, as AddonFolders does, as one step; where `remember` (the
    // user's Yes), they go on the deleted add-ons list with today's date, in one writing. A name
    // that cannot be deleted stops none of the others (outcome_of; a name the trash refused says
    // so by TrashRefused, or by `refused` among several). A list that cannot be written is the
    // outcome where all else went well. `for_good` skips the trash (after the trash refused the
    // files): no step then.
    Outcome delete_addons(Side side, const QStringList& names, bool remember, bool for_good = false);

    // Moves the file at source_path into the folder named by destination_text, as install()
    // does; an add-on installed this way is no longer on the deleted add-ons list.
    InstallResult install(const QString& source_path, const QString& destination_text);
    // Files dropped on a list install into its folder, each as install() does: `go_on` is asked
    // first for each file on the deleted add-ons list (its name), and a No skips it.
    using GoOn = std::function<bool(const QString& name)>;
    DropResult install_dropped(Side target, const QList<QUrl>& urls, const GoOn& go_on);
    // Installs the entries named (names in the archive) of an archive into the folder named by
    // destination_text, as install_from_archive() does, as a job where the archive is large; the
    // files installed are one step, and each that has no info file yet takes the archive's
    // readme as its notes.
    ArchiveInstallResult install_archive(const QString& archive, const QStringList& entries,
                                         const QString& destination_text);

    // The jobs that run, and whether one works on add-on `name` of that list.
    JobRunner& jobs() { return jobs_; }
    bool busy(Side side, const QString& name) const;

    // Starts the game named by the application path, minimized, without waiting and without a
    // shell.
    Outcome launch();

    // "Remove All Files": deletes KVSET.KVD, KitvaneUSRD.Dat and the deleted add-ons list.
    ProgramFiles::RemoveResult remove_all_files();

Q_SIGNALS:
    void info_folder_changed(const QString& text);
    // KVSET.KVD could not be written; the message names the file and the reason.
    void info_folder_not_written(const QString& message);
    // A list was read again after its folder changed on the disk.
    void list_refreshed(kitvane::AddonList* list);
    // An operation was done: it can be taken back (Step::take_back).
    void step_done(const std::shared_ptr<kitvane::Step>& step);
    // A job is done: what became of it. `side` is the list the move left (Outcome::Started
    // was answered for it), or the list of an install's folder; `origin` who asked for it,
    // `what` the kind of step it did, took back or did again.
    void job_finished(const kitvane::Outcome& outcome, kitvane::Side side, kitvane::Workspace::Origin origin,
                      kitvane::Step::Kind what);
    // An install that ran as a job is done.
    void install_finished(const kitvane::InstallResult& result);
    // An install from an archive that ran as a job is done.
    void archive_install_finished(const kitvane::ArchiveInstallResult& result);

private:
    friend class Step;

    // Takes the text without writing it; false when it is the text already.
    bool show_info_folder(const QString& text);
    // A step's parts taken back, or done again; Forward does the parts not done yet of a new step.
    Outcome take_back(const std::shared_ptr<Step>& step);
    Outcome do_again(const std::shared_ptr<Step>& step);
    // The moves of a step's parts, from one folder to the other: at once, or as one job where
    // they are copied. Forward and Redo do the parts not done, Undo takes back those done.
    Outcome run_moves(const std::shared_ptr<Step>& step, Origin origin);
    struct MovesRun;
    Outcome finish_moves(const std::shared_ptr<Step>& step, Origin origin, MovesRun run, std::vector<MoveResult> moved,
                         bool highlight);
    Outcome take_back_deletes(Step& step);
    Outcome delete_again(Step& step);
    Outcome take_back_installs(const std::shared_ptr<Step>& step);
    Outcome install_again(Step& step);
    // Puts an installed file of the folder into the trash (and the file it replaced back), on
    // whichever thread; finish_installs_back() then tells the step and the lists.
    struct InstallTakenBack;
    static InstallTakenBack take_back_install_file(const QString& folder, const Step::Part& part, FileSystem& fs);
    Outcome finish_installs_back(Step& step, std::vector<InstallTakenBack> back);
    Outcome install_again(Step& step, Step::Part& part);
    InstallResult finish_install(InstallResult result, const QString& destination);
    ArchiveInstallResult finish_archive(ArchiveInstallResult result);
    // The lists that show `folder` take or lose `names`.
    void show_added(const QString& folder, const QStringList& names);
    void show_removed(const QString& folder, const QStringList& names);
    // Highlights `names` in a list that shows `folder` (that of `side` first), and where `show`,
    // shows the first there; where no list shows it, only what the status line said gives way.
    void show_at(Side side, const QString& folder, const QStringList& names, bool show);
    // A list showing the info folder leaves the info files out.
    void hide_info_files();

    Settings& settings_;
    const ProgramFiles& files_;
    ProgramStarter& starter_;
    FileSystem& fs_;
    AddonList active_;
    AddonList disabled_;
    QItemSelectionModel active_selection_{&active_};
    QItemSelectionModel disabled_selection_{&disabled_};
    InfoPane pane_;
    NotesIndex notes_;
    InfoFolderFile info_folder_file_;
    PaneFollower follower_{pane_, disabled_, disabled_selection_, active_, active_selection_};
    AddonFolders folders_;
    FolderWatcher watcher_;
    DeletedAddons deleted_;
    // The moves onto another disk in flight, noted beside the program's files.
    MoveJournal journal_;
    JobRunner jobs_;
    // Counts the user's picks: a job done after another pick leaves the highlight alone.
    quint64 picks_ = 0;
};

}  // namespace kitvane
