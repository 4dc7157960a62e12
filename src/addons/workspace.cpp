#include "addons/workspace.h"

#include <QFileInfo>

namespace kitvane {

Workspace::Workspace(Settings& settings, const ProgramFiles& files, ProgramStarter& starter, FileSystem& fs,
                     QObject* parent)
    : QObject(parent),
      settings_(settings),
      files_(files),
      fs_(fs),
      pane_(fs),
      folders_(active_, disabled_, settings_, starter, fs),
      watcher_(active_, disabled_),
      deleted_(files) {
    pane_.set_info_folder(kInitialInfoFolder);
}

Workspace::Workspace(Settings& settings, const ProgramFiles& files, ProgramStarter& starter, FileSystem& fs,
                     InfoSaver::Writer info_writer, QObject* parent)
    : QObject(parent),
      settings_(settings),
      files_(files),
      fs_(fs),
      pane_(fs, std::move(info_writer)),
      folders_(active_, disabled_, settings_, starter, fs),
      watcher_(active_, disabled_),
      deleted_(files) {
    pane_.set_info_folder(kInitialInfoFolder);
}

StartUpResult Workspace::start_up() {
    StartUpResult result = kitvane::start_up(files_, settings_);
    if (result.first_run)
        return result;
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

void Workspace::show_type(int n) {
    folders_.show_type_folders(n);
    watcher_.follow();
}

bool Workspace::show_info_folder(const QString& text) {
    if (text == pane_.info_folder())
        return false;
    pane_.set_info_folder(text);
    Q_EMIT info_folder_changed(text);
    return true;
}

Status Workspace::set_info_folder(const QString& text) {
    if (!show_info_folder(text))
        return Status::success();
    Status written = files_.write_info_folder(text);
    if (!written)
        Q_EMIT info_folder_not_written(written.message());
    return written;
}

InstallResult Workspace::install(const QString& source_path, const QString& destination_text) {
    const QString name = QFileInfo(source_path).fileName();
    InstallResult result = kitvane::install(source_path, name, destination_text, fs_);
    if (result.status)
        (void)deleted_.remove(name);  // a list that cannot be rewritten asks again next time
    return result;
}

Outcome Workspace::activate() {
    const QString name = disabled_.selection();
    Outcome activated = folders_.activate();
    if (activated)
        (void)deleted_.remove(name);
    return activated;
}

Outcome Workspace::delete_disabled(bool remember, bool for_good) {
    return delete_selected(disabled_, for_good ? &AddonFolders::delete_disabled_for_good : &AddonFolders::delete_disabled,
                           remember);
}

Outcome Workspace::delete_active(bool remember, bool for_good) {
    return delete_selected(active_, for_good ? &AddonFolders::delete_active_for_good : &AddonFolders::delete_active,
                           remember);
}

Outcome Workspace::delete_selected(AddonList& list, Outcome (AddonFolders::*operation)(), bool remember) {
    const QString name = list.selection();
    Outcome deleted = (folders_.*operation)();
    if (!deleted || !remember)
        return deleted;
    if (Status listed = deleted_.add(name); !listed)
        return Outcome::failed(std::move(listed));
    return deleted;
}

ProgramFiles::RemoveResult Workspace::remove_all_files() { return files_.remove_all_files(info_folder(), fs_); }

}  // namespace kitvane
