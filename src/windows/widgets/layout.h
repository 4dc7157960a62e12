#pragma once

#include "windows/widgets/twips.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <initializer_list>

class QLabel;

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
// A label draws its text or picture from the top left of its place.
void lay_out(std::initializer_list<ControlPlace> table);

// A label whose text wraps at the right edge of its place.
QLabel* wrapping_label(QWidget* parent);

// Paints a control opaque in its own background and text colours.
void set_colours(QWidget* control, const QColor& background, const QColor& text);

// Gives a top-level window its fixed client size in twips.
void set_client_size(QWidget* window, int width_twips, int height_twips);

}  // namespace kitvane
