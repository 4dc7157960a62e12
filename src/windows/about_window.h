#pragma once

#include "windows/message_boxes.h"
#include "platform/program_starter.h"
#include "platform/registry.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace kitvane {

// What the System Info button says when no system information program can be started.
extern const char* const kSysInfoUnavailable;

// The About window, opened from the Help menu: the program's title, version and pictures, and a
// button that starts the system's information program.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    // Shows a new window modally over `parent` and discards it when it is closed.
    static void open(QWidget* parent, Registry& registry, ProgramStarter& starter, MessageBoxes& boxes);

    AboutWindow(Registry& registry, ProgramStarter& starter, MessageBoxes& boxes, QWidget* parent = nullptr);

private:
    void load();
    void start_sys_info();

    Registry& registry_;
    ProgramStarter& starter_;
    MessageBoxes& boxes_;

    QLabel* hidden_icon_;
    QLabel* emblem_;
    QLabel* title_label_;
    QLabel* version_label_;
    QLabel* version_cover_;
    QLabel* logo_;
    QLabel* description_label_;
    QLabel* first_game_label_;
    QFrame* white_line_;
    QFrame* grey_line_;
    QLabel* disclaimer_label_;
    QPushButton* ok_button_;
    QPushButton* sys_info_button_;
};

}  // namespace kitvane
