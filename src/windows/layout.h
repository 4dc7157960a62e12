#pragma once

#include "windows/twips.h"

#include <QString>
#include <QWidget>

#include <initializer_list>

namespace kitvane {

// One row of a window's control table: where a control stands, in twips, and its text.
// A window lays out all its controls from one such table, so that each control's place can be
// read in one line.
struct ControlPlace {
    QWidget* control;
    const char* name;  // the control's name, also its objectName for tests and styles
    int left, top, width, height;
    QString text = {};  // caption, where the control has one
};

// Sets every control's objectName, geometry and text (for labels, buttons, line edits, frames).
void lay_out(std::initializer_list<ControlPlace> table);

// Gives a top-level window its fixed client size in twips.
void set_client_size(QWidget* window, int width_twips, int height_twips);

}  // namespace kitvane
