#include "addons/workspace.h"

namespace kitvane {

Workspace::Workspace(Settings& settings, const ProgramFiles& files, ProgramStarter& starter, FileSystem& fs,
                     QObject* parent)
    : QObject(parent),
      settings_(settings),
      files_(files),
      fs_(fs),
      pane_(fs),
      folders_(active_, disabled_, settings_, starter, fs) {
    pane_.set_info_folder(kInitialInfoFolder);
}

Workspace::Workspace(Settings& settings, const ProgramFiles& files, ProgramStarter& starter, FileSystem& fs,
                     InfoSaver::Writer info_writer, QObject* parent)
    : QObject(parent),
      settings_(settings),
      files_(files),
      fs_(fs),
      pane_(fs, std::move(info_writer)),
      folders_(active_, disabled_, settings_, starter, fs) {
    pane_.set_info_folder(kInitialInfoFolder);
}

StartUpResult Workspace::start_up() {
    StartUpResult result = kitvane::start_up(files_, settings_);
    if (result.first_run)
        return result;
    // A KVSET.KVD that could not be read is left as it is.
    if (result.info_folder_unreadable)
        show_info_folder(result.info_folder);
    else
        (void)set_info_folder(result.info_folder);
    return result;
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

ProgramFiles::RemoveResult Workspace::remove_all_files() { return files_.remove_all_files(info_folder(), fs_); }

}  // namespace kitvane
