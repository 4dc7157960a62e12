#pragma once

#include "addons/workspace.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/program_folder.h"
#include "settings/profile.h"
#include "support/fake_starter.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kitvane::test {

// A workspace on a temporary program folder holding a disabled folder "off", a type 1 folder
// "maps" and an info folder "info/", with no window.
struct WorkspaceWorld {
    WorkspaceWorld()
        : disabled_folder(dir.make_folder("off")),
          active_folder(dir.make_folder("maps")),
          info_folder(dir.make_folder("info") + "/") {}

    // A normal start: a saved profile naming the two folders, and the info folder stored.
    void save_last_start() {
        Settings saved;
        saved.set_from({"/g/game", disabled_folder, "Quake", "Maps", active_folder, "", "", "", "", "", ""});
        ASSERT_TRUE(write_profile(saved, dir.file("last.KVF")));
        ASSERT_TRUE(files.write_last_profile(dir.file("last.KVF")));
        ASSERT_TRUE(files.write_info_folder(info_folder));
    }

    // A home of the world's own: what its moves replace goes into the trash there, never into
    // the real user's trash.
    TempFolder home;
    ScopedEnv home_env{"HOME", QFile::encodeName(home.path())};
    ScopedEnv data_env{"XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/.local/share"))};
    TempFolder dir;
    QString disabled_folder, active_folder, info_folder;
    FixedClock clock{QDate(2026, 12, 13)};
    ProgramFiles files{ProgramFolder(dir.path()), clock};
    Settings settings;
    FakeStarter starter;
    SystemFileSystem fs;
    Workspace workspace{settings, files, starter, fs};
};

}  // namespace kitvane::test
