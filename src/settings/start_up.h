#pragma once

#include "settings/program_files.h"
#include "settings/settings.h"

#include <array>

namespace kitvane {

// What the start-up hands to the main window.
struct StartUpResult {
    bool first_run = false;  // the welcome window is due; nothing below is set
    QString info_folder;     // for the info folder field
    QString status_text;     // for the status line
    std::array<QString, kTypeCount> type_captions;
    QString launch_caption;
    int type_to_show = 1;
};

inline const QString kWelcomeStatus = QStringLiteral(" Welcome To Kitvane 1.0");

// Reads the program-folder files and the last profile. On a first run (the last-profile file
// cannot be read) writes the first-run record and reports that the welcome window is due;
// otherwise loads the last profile into settings, every unreadable field becoming empty. A
// first-run record that cannot be written makes a normal start with every setting empty.
StartUpResult start_up(const ProgramFiles& files, Settings& settings);

}  // namespace kitvane
