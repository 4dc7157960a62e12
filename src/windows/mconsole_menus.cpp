// The windows the main window's menu opens.
#include "windows/mconsole.h"

namespace kitvane {

// "Setup": the options window, non-modal, created once and kept while the program runs.
void MCONSOLE::open_options() {}

// "Install Addon": the install window, modal, its destination the active list's folder.
void MCONSOLE::open_install() {}

// "Whats New?": modal.
void MCONSOLE::open_whats_new() {}

// "About": modal.
void MCONSOLE::open_about() {}

}  // namespace kitvane
