#pragma once

#include "settings/program_files.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kitvane {

// The welcome window, shown once, on a first run, before the main window appears. Its load puts
// the program folder followed by a separator into the main window's info folder field, whose
// change writes KVSET.KVD; "Close" hides it and so ends the modal wait.
class FTIME : public QDialog {
    Q_OBJECT
public:
    FTIME(QLineEdit& info_folder_field, const ProgramFiles& files, QWidget* parent = nullptr);

    // Creates the window, loads it and shows it modally until it is closed.
    static void open(QWidget* parent, QLineEdit& info_folder_field, const ProgramFiles& files);

    // What the window does as it loads: sets the info folder field.
    void load();

private:
    QLineEdit& info_folder_field_;
    const ProgramFiles& files_;
    QPushButton* Command1_ = nullptr;
};

}  // namespace kitvane
