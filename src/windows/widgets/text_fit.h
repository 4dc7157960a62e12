#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

namespace kitvane {

// Every text of a window whole, whatever the font. The windows are laid out in twips for the
// program's own font at 96 dpi (program_font.h); a larger or wider font (another face, a
// desktop font of 10 points) needs more room than a control's place gives. fit_texts()
// measures each label's and button's text against the room it has (its place, less what the
// controls in front of it cover and what lies beyond its parent's right edge) and, where a text
// needs more, scales the whole window (every place and size) by what the neediest text needs,
// so that no text is cut and controls keep their places relative to each other. With the
// program's own font every text fits and the places stay those of the layout.
//
// A window too large for its screen at that scale (a large desktop scale factor on a small
// screen) is scaled down to fit it, its font with it, so that its texts stay whole.

// One text and the room it has, in the coordinates of its control's parent.
struct TextRoom {
    const QWidget* control;
    QString text;
    QRect room;
    // How many times the room the text needs across and down (1 or less: it fits).
    double across = 0;
    double down = 0;
};

// The texts of `window`'s labels and buttons with their rooms, hidden controls too.
QList<TextRoom> text_rooms(const QWidget* window);

// The factor `window` must grow by for every text to fit: 1 where all fit.
double needed_scale(const QWidget* window);

// Scales `window` as needed (above) and records the scale; call once its controls are placed.
void fit_texts(QWidget* window);

// The scale fit_texts() gave the window (1 before it ran).
double layout_scale(const QWidget* window);
// A length in pixels of the window's layout, at its scale.
int scaled(const QWidget* window, int pixels);

// Keeps a shown top-level `window` (laid out anew first) whole on the available part of its
// screen, frame and title bar included: a window too large with its frame shrinks as above, and
// one standing past an edge moves back; a window already on the screen stays as it is.
void keep_on_screen(QWidget* window);

// A control marked so covers what lies below it on purpose (a label that hides part of
// another's text): it takes no room from the controls below it.
void mark_as_cover(QWidget* control);

}  // namespace kitvane
