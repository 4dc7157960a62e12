#include "addons/addon_folders.h"

#include "addons/move_file.h"
#include "platform/program_folder.h"

#include <QFileInfo>
#include <QProcess>

namespace kitvane {

AddonFolders::AddonFolders(AddonList& active, AddonList& disabled, const Settings& settings, MessageBoxes& boxes,
                           ProgramStarter& starter, FileSystem& fs)
    : active_(active), disabled_(disabled), settings_(settings), boxes_(boxes), starter_(starter), fs_(fs) {}

void AddonFolders::activate() { move_selected(disabled_, active_, QStringLiteral("disabled")); }

void AddonFolders::unactivate() { move_selected(active_, disabled_, QStringLiteral("active")); }

void AddonFolders::delete_disabled() { delete_selected(disabled_, QStringLiteral("disabled")); }

void AddonFolders::delete_active() { delete_selected(active_, QStringLiteral("active")); }

void AddonFolders::move_selected(AddonList& from, AddonList& to, const QString& which) {
    const QString name = from.selection();
    if (name.isEmpty()) {
        boxes_.error(QStringLiteral("No add-on is selected in the list of %1 add-ons.").arg(which));
        return;
    }
    const MoveResult moved = move_file(join_path(from.folder(), name), join_path(to.folder(), name), fs_);
    if (!moved.status) {
        boxes_.error(moved.status.message());
        return;
    }
    refresh_both();
}

void AddonFolders::delete_selected(AddonList& list, const QString& which) {
    // The answer changes nothing: no list of deleted add-ons is kept.
    (void)boxes_.ask_yes_no(kDeleteWarningTitle, kDeleteWarningText);
    const QString name = list.selection();
    if (name.isEmpty()) {
        boxes_.error(QStringLiteral("No add-on is selected in the list of %1 add-ons.").arg(which));
        return;
    }
    if (const Status deleted = delete_addon_file(join_path(list.folder(), name), fs_); !deleted) {
        boxes_.error(deleted.message());
        return;
    }
    refresh_both();
}

void AddonFolders::refresh_both() {
    disabled_.refresh();
    active_.refresh();
}

void AddonFolders::launch_game() {
    const QString path = settings_.application_path();
    if (path.trimmed().isEmpty()) {
        boxes_.error(QStringLiteral("Cannot start the game: no application path is set (Setup)."));
        return;
    }
    // An existing file runs as it is, by its full name, so that a name without a folder is
    // never looked up on the search path instead.
    QString program = QFileInfo(path).absoluteFilePath();
    QStringList arguments;
    if (!QFileInfo::exists(path)) {
        arguments = QProcess::splitCommand(path);
        if (arguments.isEmpty()) {
            boxes_.error(QStringLiteral("Cannot start the game: the application path %1 names no program.").arg(path));
            return;
        }
        program = arguments.takeFirst();
    }
    if (const Status started = starter_.start(program, arguments, WindowStyle::Minimized); !started)
        boxes_.error(started.message());
}

void AddonFolders::show_type_folders(int n) {
    if (n < 1 || n > kTypeCount)
        return;
    (void)active_.set_folder(settings_.type(n).folder);
    (void)disabled_.set_folder(settings_.disabled_path());
}

}  // namespace kitvane
