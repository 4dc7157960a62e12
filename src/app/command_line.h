#pragma once

#include <QStringList>

#include <optional>

namespace kitvane {

// Gives the application its name, version and desktop entry. The name "kitvane" is the X
// window class of its windows and names the user's folders for it: ~/.config/kitvane and
// ~/.local/share/kitvane.
void name_application();

// Answers --help and --version and refuses an unknown option, before any window is made and
// without touching a file or the display: the exit status when the program is to end now,
// nothing when it is to start. Qt's own options (-platform, -style, ...) are left for the
// QApplication.
std::optional<int> answer_command_line(int argc, char* argv[]);

// The files named on the command line (settings profiles to load, add-ons to install), each as
// an absolute path, so that a copy already running, in another folder, finds them too. Needs
// the QApplication; Qt's own options are gone from its arguments by then.
QStringList files_on_command_line();

}  // namespace kitvane
