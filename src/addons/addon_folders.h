#pragma once

#include "addons/addon_list.h"
#include "addons/outcome.h"
#include "platform/file_system.h"
#include "platform/program_starter.h"
#include "settings/settings.h"

#include <QString>

namespace kitvane {

// The operations of the move buttons, the delete buttons, the Launch item and the type buttons,
// working on the two lists of the main window. Each returns what happened; the windows show it.
// After a move or a delete that succeeded the lists take the change it made (the name leaves one
// list and joins the other) without reading the folders again; a failure stops the operation at
// the failing step and leaves the lists as they were. A move or a delete on a list that has no
// folder yet does nothing and says so (NoFolder).
class AddonFolders {
public:
    AddonFolders(AddonList& active, AddonList& disabled, const Settings& settings, ProgramStarter& starter,
                 FileSystem& fs);

    // Moves the selected disabled add-on into the active folder, replacing a file of that name.
    Outcome activate();
    // Moves the selected active add-on into the disabled folder, replacing a file of that name.
    Outcome unactivate();
    // Deletes the selected disabled add-on: into the trash, or for good where this system has
    // no trash. Where the trash refuses this file, nothing is done (TrashRefused), for the
    // window to ask whether to delete it for good.
    Outcome delete_disabled();
    // The same for the selected active add-on ("Delete Activated Addon").
    Outcome delete_active();
    // Deletes the selected add-on for good, without the trash.
    Outcome delete_disabled_for_good();
    Outcome delete_active_for_good();
    // Starts the game named by the application path, minimized, without waiting and without a
    // shell. A path naming an existing file runs as it is; any other text is split as a command
    // line (double quotes group words) into the program and its arguments.
    Outcome launch_game();
    // Shows type n (1 to 4): the active list on the type's folder, the disabled list on the
    // disabled path; a folder that cannot be shown leaves that list as it was.
    void show_type_folders(int n);

private:
    Outcome move_selected(AddonList& from, AddonList& to);
    Outcome delete_selected(AddonList& list, bool for_good);

    AddonList& active_;
    AddonList& disabled_;
    const Settings& settings_;
    ProgramStarter& starter_;
    FileSystem& fs_;
};

}  // namespace kitvane
