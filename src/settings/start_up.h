#pragma once

#include "settings/program_files.h"
#include "settings/settings.h"

#include <QStringList>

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
    // The program-folder files and the profile that are there but could not be read (no
    // permission, an I/O error), one plain sentence each naming the file. The start-up goes on
    // without them and writes none of them.
    QStringList unreadable_files;
    // KVSET.KVD could not be read: the info folder text is empty and must not be written back.
    bool info_folder_unreadable = false;
    // Moves onto another disk that the program's last run left cut short (its end came between
    // the copy and the delete of the original), by the add-ons' file names: those finished now
    // (the copy was whole: the original is deleted), those left in both folders (the copy
    // differs), and how many notes of such moves could not be read (nothing was done for them).
    QStringList moves_finished;
    QStringList moves_left_in_both;
    int move_notes_unreadable = 0;
};

inline const QString kWelcomeStatus = QStringLiteral(QT_TRANSLATE_NOOP("kitvane", " Welcome To Kitvane 1.0"));

// Reads the program-folder files and the last profile. On a first run (the last-profile file is
// missing, empty or damaged) writes the first-run record and reports that the welcome window is
// due; otherwise loads the last profile into settings, every unreadable field becoming empty.
// A last-profile file that is there but cannot be read is no first run: it is reported and
// kept, and the start goes on without a profile. A first-run record that cannot be written makes
// a normal start with every setting empty, so that a failed write never means a first run again.
StartUpResult start_up(const ProgramFiles& files, Settings& settings);

}  // namespace kitvane
