#pragma once

#include "addons/workspace.h"

#include <QDialog>

class QPushButton;

namespace kitvane {

// The welcome window, shown once, on a first run, before the main window appears. Its load sets
// the workspace's info folder text to the program folder followed by a separator, which writes
// KVSET.KVD; "Close" hides it and so ends the modal wait.
class WelcomeWindow : public QDialog {
    Q_OBJECT
public:
    explicit WelcomeWindow(Workspace& workspace, QWidget* parent = nullptr);

    // Creates the window, loads it and shows it modally until it is closed.
    static void open(QWidget* parent, Workspace& workspace);

    // What the window does as it loads: sets the info folder text.
    void load();

private:
    Workspace& workspace_;
    QPushButton* close_button_ = nullptr;
};

}  // namespace kitvane
