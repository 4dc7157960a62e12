// The windows the main window's menu opens.
#include "windows/mconsole.h"

#include "windows/abouts.h"
#include "windows/form1.h"
#include "windows/insaddon.h"
#include "windows/optionsd.h"

namespace kitvane {

// "Setup": the options window, non-modal, created once and kept while the program runs.
void MCONSOLE::open_options() {
    options_->show();
    options_->raise();
    options_->activateWindow();
}

// "Install Addon": the install window, modal, its destination the active list's folder.
void MCONSOLE::open_install() { insaddon::open(this, active_.folder(), dialogs_); }

// "Whats New?": modal.
void MCONSOLE::open_whats_new() { Form1::open(this); }

// "About": modal.
void MCONSOLE::open_about() { ABOUTs::open(this, registry_, starter_, dialogs_); }

}  // namespace kitvane
