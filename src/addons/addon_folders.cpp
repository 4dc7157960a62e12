#include "addons/addon_folders.h"

namespace kitvane {

AddonFolders::AddonFolders(AddonList& active, AddonList& disabled, const Settings& settings, MessageBoxes& boxes,
                           ProgramStarter& starter, FileSystem& fs)
    : active_(active), disabled_(disabled), settings_(settings), boxes_(boxes), starter_(starter), fs_(fs) {}

void AddonFolders::activate() {}
void AddonFolders::unactivate() {}
void AddonFolders::delete_disabled() {}
void AddonFolders::delete_active() {}
void AddonFolders::launch_game() {}
void AddonFolders::show_type_folders(int) {}
void AddonFolders::move_selected(AddonList&, AddonList&, const QString&) {}
void AddonFolders::delete_selected(AddonList&, const QString&) {}
void AddonFolders::refresh_both() {}

}  // namespace kitvane
