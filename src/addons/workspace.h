#pragma once

#include "addons/addon_folders.h"
#include "addons/addon_list.h"
#include "addons/deleted_addons.h"
#include "addons/folder_watcher.h"
#include "addons/info_pane.h"
#include "addons/install.h"
#include "platform/file_system.h"
#include "platform/program_starter.h"
#include "platform/status.h"
#include "settings/program_files.h"
#include "settings/settings.h"
#include "settings/start_up.h"

#include <QObject>
#include <QString>

namespace kitvane {

// The info folder text before the start-up has set it.
inline const QString kInitialInfoFolder = QStringLiteral("C:\\");

// Everything the main window works on, in one place: the two add-on lists, the info pane, the
// operations on the add-on folders and the info folder text. The windows show it and feed the
// user's changes back; it reports what happened and leaves every word to the windows.
//
// The info folder text is kept in KVSET.KVD: every change of it rewrites that file.
class Workspace : public QObject {
    Q_OBJECT
public:
    Workspace(Settings& settings, const ProgramFiles& files, ProgramStarter& starter, FileSystem& fs,
              QObject* parent = nullptr);
    // With the writer of the info saves given (benchmarks slow it down).
    Workspace(Settings& settings, const ProgramFiles& files, ProgramStarter& starter, FileSystem& fs,
              InfoSaver::Writer info_writer, QObject* parent = nullptr);

    AddonList& active_list() { return active_; }
    AddonList& disabled_list() { return disabled_; }
    InfoPane& info_pane() { return pane_; }
    AddonFolders& folders() { return folders_; }
    FolderWatcher& folder_watcher() { return watcher_; }
    const DeletedAddons& deleted_addons() const { return deleted_; }
    const ProgramFiles& program_files() const { return files_; }
    FileSystem& file_system() { return fs_; }

    // Reads the program-folder files and the last profile into the settings. On a normal start
    // the info folder text becomes the one stored (empty, and KVSET.KVD left alone, where that
    // file could not be read); the type to show is left to the caller.
    StartUpResult start_up();

    // The info folder text, used as typed. Setting another text rewrites KVSET.KVD; a failed
    // write is returned and also reported through info_folder_not_written.
    const QString& info_folder() const { return pane_.info_folder(); }
    Status set_info_folder(const QString& text);

    // Shows type n (1 to 4) in the two lists, and watches their folders from then on.
    void show_type(int n);

    // Moves the file at source_path into the folder named by destination_text, as install()
    // does; an add-on installed this way is no longer on the deleted add-ons list.
    InstallResult install(const QString& source_path, const QString& destination_text);

    // Activate: as AddonFolders::activate(); the add-on activated is no longer on the deleted
    // add-ons list.
    Outcome activate();

    // "Delete Unactivated Addon" and "Delete Activated Addon": delete the selected add-on as
    // AddonFolders does; where `remember` (the user's Yes), its file name then goes on the
    // deleted add-ons list with today's date. A list that cannot be written is the outcome.
    // `for_good` skips the trash (after the trash refused the file).
    Outcome delete_disabled(bool remember, bool for_good = false);
    Outcome delete_active(bool remember, bool for_good = false);

    // "Remove All Files": deletes KVSET.KVD, KitvaneUSRD.Dat and the deleted add-ons list.
    ProgramFiles::RemoveResult remove_all_files();

Q_SIGNALS:
    void info_folder_changed(const QString& text);
    // KVSET.KVD could not be written; the message names the file and the reason.
    void info_folder_not_written(const QString& message);

private:
    // Takes the text without writing it; false when it is the text already.
    bool show_info_folder(const QString& text);
    Outcome delete_selected(AddonList& list, Outcome (AddonFolders::*operation)(), bool remember);

    Settings& settings_;
    const ProgramFiles& files_;
    FileSystem& fs_;
    AddonList active_;
    AddonList disabled_;
    InfoPane pane_;
    AddonFolders folders_;
    FolderWatcher watcher_;
    DeletedAddons deleted_;
};

}  // namespace kitvane
