// The windows the main window's menu opens.
#include "windows/main_window.h"

#include "windows/about_window.h"
#include "windows/whats_new_window.h"
#include "windows/install_window.h"
#include "windows/options_window.h"

namespace kitvane {

// Made when first asked for, not with the main window: the first paint does not wait for it.
OptionsWindow* MainWindow::options_window() {
    if (!options_) {
        options_ = new OptionsWindow(settings_, workspace_.program_files(), dialogs_, this);
        connect(options_, &OptionsWindow::applied, this, &MainWindow::apply_options);
    }
    return options_;
}

// "Setup": the options window, non-modal, created once and kept while the program runs.
void MainWindow::open_options() {
    OptionsWindow* options = options_window();
    options->show();
    options->raise();
    options->activateWindow();
}

// "Install Addon": the install window, modal, its destination the active list's folder.
void MainWindow::open_install() { install_files({}); }

void MainWindow::install_files(const QStringList& files) {
    InstallWindow::open(this, workspace_.active_list().folder(), dialogs_, workspace_, files);
}

// "Whats New?": modal.
void MainWindow::open_whats_new() { WhatsNewWindow::open(this); }

// "About": modal.
void MainWindow::open_about() { AboutWindow::open(this, registry_, starter_, dialogs_); }

}  // namespace kitvane
