#pragma once

#include "addons/addon_folders.h"
#include "addons/addon_list.h"
#include "addons/workspace.h"
#include "platform/clock.h"
#include "platform/program_folder.h"
#include "settings/program_files.h"
#include "support/fake_starter.h"
#include "support/temp_folder.h"
#include "support/waits.h"

#include <QItemSelectionModel>
#include <QObject>

#include <optional>

namespace kitvane::test {

// An add-on list with a selection of its own, as a view would have it: for tests of the
// operations that act on a list's highlighted name without a window.
struct SelectableList : AddonList {
    QItemSelectionModel selection_model{this};

    bool select(const QString& name) { return select_name(selection_model, name); }
    QString selection() const { return selected_name(selection_model); }
};

// One of a workspace's two lists with its selection, as the tests of the buttons' operations
// use it.
struct WorkspaceList {
    AddonList& list;
    QItemSelectionModel& selection_model;

    bool select(const QString& name) { return select_name(selection_model, name); }
    QString selection() const { return selected_name(selection_model); }
    Status set_folder(const QString& folder) { return list.set_folder(folder); }
    const QString& folder() const { return list.folder(); }
    void refresh() { list.refresh(); }
    QStringList names() const { return list.names(); }
};

// The folder operations of the buttons on the names highlighted in the two lists of a
// workspace of its own (its program files in a temporary folder), the lists' folders set by the
// test: Activate and Unactivate as the workspace runs them (a move that copies across disks
// waited for until its job is done), the deletes and the type's folders as AddonFolders does
// them on those lists.
struct SelectedFolders {
    SelectedFolders(Settings& settings_in, FileSystem& fs)
        : settings(settings_in),
          workspace(settings, files, starter, fs),
          folders(workspace.active_list(), workspace.disabled_list(), settings, fs) {
        QObject::connect(&workspace, &Workspace::job_finished,
                         [this](const Outcome& outcome, Side, Workspace::Origin, Step::Kind) { finished = outcome; });
    }

    Outcome activate() { return move(Side::Disabled); }
    Outcome unactivate() { return move(Side::Active); }
    Outcome delete_disabled() { return folders.delete_addon(Side::Disabled, disabled.selection(), false); }
    Outcome delete_active() { return folders.delete_addon(Side::Active, active.selection(), false); }
    Outcome delete_disabled_for_good() { return folders.delete_addon(Side::Disabled, disabled.selection(), true); }
    Outcome delete_active_for_good() { return folders.delete_addon(Side::Active, active.selection(), true); }
    void show_type_folders(int n) { folders.show_type_folders(n); }

    Outcome move(Side from) {
        finished.reset();
        const Outcome outcome = workspace.move(from);
        if (outcome.kind != Outcome::Kind::Started)
            return outcome;
        if (!jobs_done(workspace.jobs()) || !finished)
            return Outcome::failed(Status::failure(QStringLiteral("the move's job did not end")));
        return *finished;
    }

    TempFolder program_folder;
    FixedClock clock{QDate(2026, 12, 14)};
    ProgramFiles files{ProgramFolder(program_folder.path()), clock};
    FakeStarter starter;
    Settings& settings;
    Workspace workspace;
    AddonFolders folders;
    WorkspaceList active{workspace.active_list(), workspace.selection(Side::Active)};
    WorkspaceList disabled{workspace.disabled_list(), workspace.selection(Side::Disabled)};
    std::optional<Outcome> finished;
};

}  // namespace kitvane::test
