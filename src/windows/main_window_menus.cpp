// The windows the main window's menu opens.
#include "windows/main_window.h"

#include "windows/about_window.h"
#include "windows/whats_new_window.h"
#include "windows/install_window.h"
#include "windows/options_window.h"

namespace kitvane {

// "Setup": the options window, non-modal, created once and kept while the program runs.
void MainWindow::open_options() {
    options_->show();
    options_->raise();
    options_->activateWindow();
}

// "Install Addon": the install window, modal, its destination the active list's folder.
void MainWindow::open_install() { InstallWindow::open(this, workspace_.active_list().folder(), dialogs_, workspace_); }

// "Whats New?": modal.
void MainWindow::open_whats_new() { WhatsNewWindow::open(this); }

// "About": modal.
void MainWindow::open_about() { AboutWindow::open(this, registry_, starter_, dialogs_); }

}  // namespace kitvane
