#pragma once

#include "addons/addon_folders.h"
#include "addons/addon_list.h"

#include <QItemSelectionModel>

namespace kitvane::test {

// An add-on list with a selection of its own, as a view would have it: for tests of the
// operations that act on a list's highlighted name without a window.
struct SelectableList : AddonList {
    QItemSelectionModel selection_model{this};

    bool select(const QString& name) { return select_name(selection_model, name); }
    QString selection() const { return selected_name(selection_model); }
};

// The folder operations of the buttons, on the names highlighted in two such lists, as the
// workspace runs them.
struct SelectedFolders {
    SelectedFolders(SelectableList& active_list, SelectableList& disabled_list, const Settings& settings, FileSystem& fs)
        : active(active_list), disabled(disabled_list), folders(active_list, disabled_list, settings, fs) {}

    Outcome activate() { return folders.move(Side::Disabled, disabled.selection()); }
    Outcome unactivate() { return folders.move(Side::Active, active.selection()); }
    Outcome delete_disabled() { return folders.delete_addon(Side::Disabled, disabled.selection(), false); }
    Outcome delete_active() { return folders.delete_addon(Side::Active, active.selection(), false); }
    Outcome delete_disabled_for_good() { return folders.delete_addon(Side::Disabled, disabled.selection(), true); }
    Outcome delete_active_for_good() { return folders.delete_addon(Side::Active, active.selection(), true); }
    void show_type_folders(int n) { folders.show_type_folders(n); }

    SelectableList& active;
    SelectableList& disabled;
    AddonFolders folders;
};

}  // namespace kitvane::test
