#include "addons/addon_folders.h"

#include "addons/launch_game.h"
#include "addons/move_file.h"
#include "platform/file_errors.h"
#include "platform/path_bytes.h"
#include "platform/program_folder.h"

#include <QFileInfo>
#include <QProcess>

namespace kitvane {

AddonFolders::AddonFolders(AddonList& active, AddonList& disabled, const Settings& settings, ProgramStarter& starter,
                           FileSystem& fs)
    : active_(active), disabled_(disabled), settings_(settings), starter_(starter), fs_(fs) {}

Outcome AddonFolders::activate() { return move_selected(disabled_, active_); }

Outcome AddonFolders::unactivate() { return move_selected(active_, disabled_); }

Outcome AddonFolders::delete_disabled() { return delete_selected(disabled_, false); }

Outcome AddonFolders::delete_active() { return delete_selected(active_, false); }

Outcome AddonFolders::delete_disabled_for_good() { return delete_selected(disabled_, true); }

Outcome AddonFolders::delete_active_for_good() { return delete_selected(active_, true); }

Outcome AddonFolders::move_selected(AddonList& from, AddonList& to) {
    if (from.folder().isEmpty() || to.folder().isEmpty())
        return Outcome::because(Outcome::Kind::NoFolder);
    const QString name = from.selection();
    if (name.isEmpty())
        return Outcome::because(Outcome::Kind::NothingSelected);
    MoveResult moved = move_file(join_path(from.folder(), name), join_path(to.folder(), name), fs_);
    if (!moved.status)
        return Outcome::failed(std::move(moved.status));
    // The lists take the change the move made; anything else that changed comes through the
    // folder watcher. The name joins its new list before it leaves the old one, so that it is
    // never in neither. A move onto itself changes nothing.
    to.put(name);
    if (!state_of(from.folder()).same_file_as(state_of(to.folder())))
        from.take(name);
    return Outcome::done();
}

Outcome AddonFolders::delete_selected(AddonList& list, bool for_good) {
    if (list.folder().isEmpty())
        return Outcome::because(Outcome::Kind::NoFolder);
    const QString name = list.selection();
    if (name.isEmpty())
        return Outcome::because(Outcome::Kind::NothingSelected);
    const QString path = join_path(list.folder(), name);
    if (for_good) {
        if (Status deleted = delete_addon_file_for_good(path, fs_); !deleted)
            return Outcome::failed(std::move(deleted));
    } else {
        DeleteResult deleted = delete_addon_file(path, fs_);
        if (deleted.trash_refused != 0)
            return Outcome::trash_refused(shown_text(name), describe_reason(deleted.trash_refused));
        if (!deleted.status)
            return Outcome::failed(std::move(deleted.status));
    }
    list.take(name);
    // The other list may show the same folder.
    AddonList& other = &list == &active_ ? disabled_ : active_;
    if (state_of(other.folder()).same_file_as(state_of(list.folder())))
        other.take(name);
    return Outcome::done();
}

Outcome AddonFolders::launch_game() { return kitvane::launch_game(settings_.application_path(), starter_); }

void AddonFolders::show_type_folders(int n) {
    if (n < 1 || n > kTypeCount)
        return;
    (void)active_.set_folder(settings_.type(n).folder);
    (void)disabled_.set_folder(settings_.disabled_path());
}

}  // namespace kitvane
