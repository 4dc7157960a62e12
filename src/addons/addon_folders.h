#pragma once

#include "addons/addon_list.h"
#include "addons/outcome.h"
#include "addons/side.h"
#include "platform/file_system.h"
#include "settings/settings.h"

#include <QString>

namespace kitvane {

// The file operations on the two folders the main window lists that are not moves (those are the
// workspace's, Workspace::move_names): deleting an add-on, and showing a type's folders. Each
// returns what happened; the windows show it. After a delete that succeeded the lists take the
// change it made without reading the folders again; a failure stops the operation at the
// failing step and leaves the lists as they were. An operation on a list that has no folder yet
// does nothing and says so (NoFolder).
class AddonFolders {
public:
    AddonFolders(AddonList& active, AddonList& disabled, const Settings& settings, FileSystem& fs);

    // Deletes add-on `name` of the list `side` into the trash. Where no trash takes this file
    // (none for this user, another disk, a name too long), nothing is done (TrashRefused), for
    // the window to ask whether to delete it for good; `for_good` then skips the trash.
    // `in_trash`, where given, learns where the trash put it.
    Outcome delete_addon(Side side, const QString& name, bool for_good, QString* in_trash = nullptr);
    // Shows type n (1 to 4): the active list on the type's folder, the disabled list on the
    // disabled path; a folder that cannot be shown leaves that list as it was.
    void show_type_folders(int n);

private:
    AddonList& list(Side side) { return side == Side::Active ? active_ : disabled_; }

    AddonList& active_;
    AddonList& disabled_;
    const Settings& settings_;
    FileSystem& fs_;
};

}  // namespace kitvane
