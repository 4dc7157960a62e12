#pragma once

#include "platform/message_boxes.h"
#include "platform/program_starter.h"
#include "platform/registry.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace kitvane {

// The About window, opened from the Help menu: the program's title, version and pictures, and a
// button that starts the system's information program.
class ABOUTs : public QDialog {
    Q_OBJECT
public:
    // Shows a new window modally over `parent` and discards it when it is closed.
    static void open(QWidget* parent, Registry& registry, ProgramStarter& starter, MessageBoxes& boxes);

    ABOUTs(Registry& registry, ProgramStarter& starter, MessageBoxes& boxes, QWidget* parent = nullptr);

private:
    void load();
    void cmdSysInfo_Click();

    Registry& registry_;
    ProgramStarter& starter_;
    MessageBoxes& boxes_;

    QLabel* picIcon;
    QLabel* Image1;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* Label3;
    QLabel* Image3;
    QLabel* lblDescription;
    QLabel* Label1;
    QFrame* Line1_0;
    QFrame* Line1_1;
    QLabel* lblDisclaimer;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;
};

}  // namespace kitvane
