#pragma once

#include "addons/addon_list.h"
#include "platform/file_system.h"
#include "platform/message_boxes.h"
#include "platform/program_starter.h"
#include "settings/settings.h"

#include <QString>

namespace kitvane {

inline const QString kDeleteWarningTitle = QStringLiteral("Add TO Deleted Addons list?");
inline const QString kDeleteWarningText = QStringLiteral(
    "Do you wish to add this addon to your 'deleted addons' list. If you disliked this addon you may find "
    "this feature useful because if you ever try to enable this addon again, Kitvane will warn you you have "
    "already tried this addon.");

// The operations of the move buttons, the delete buttons, the Launch item and the type buttons,
// working on the two lists of the main window. Every failure is shown in the generic error box
// through `boxes`, naming the file and the reason; the program goes on. After a move or a
// delete that succeeded both lists are read again (disabled first); a failure stops the
// operation at the failing step and leaves the lists as they were.
class AddonFolders {
public:
    AddonFolders(AddonList& active, AddonList& disabled, const Settings& settings, MessageBoxes& boxes,
                 ProgramStarter& starter, FileSystem& fs = SystemFileSystem::instance());

    // Moves the selected disabled add-on into the active folder, replacing a file of that name.
    void activate();
    // Moves the selected active add-on into the disabled folder, replacing a file of that name.
    void unactivate();
    // Asks the warning question (whose answer changes nothing), then deletes the selected
    // disabled add-on: into the trash where there is one.
    void delete_disabled();
    // The same for the selected active add-on ("Delete Activated Addon").
    void delete_active();
    // Starts the game named by the application path, minimized, without waiting and without a
    // shell. A path naming an existing file runs as it is; any other text is split as a command
    // line (double quotes group words) into the program and its arguments.
    void launch_game();
    // Shows type n (1 to 4): the active list on the type's folder, the disabled list on the
    // disabled path; a folder that cannot be shown leaves that list as it was.
    void show_type_folders(int n);

private:
    void move_selected(AddonList& from, AddonList& to, const QString& which);
    void delete_selected(AddonList& list, const QString& which);
    void refresh_both();

    AddonList& active_;
    AddonList& disabled_;
    const Settings& settings_;
    MessageBoxes& boxes_;
    ProgramStarter& starter_;
    FileSystem& fs_;
};

}  // namespace kitvane
