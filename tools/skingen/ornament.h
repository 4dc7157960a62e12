#pragma once

#include <QColor>
#include <QImage>

namespace kitvane::skingen {

// A running meander (Greek key): one unbroken line that turns in a hook every period.
struct Meander {
    int pitch = 6;   // distance between neighbouring parallel strokes, in pixels
    int stroke = 2;  // stroke width, in pixels
    QColor line;
    QColor highlight;  // drawn `shift` pixels down and right of the line, for a carved look
    int shift = 1;

    int period() const { return 3 * pitch; }
    int height() const { return 2 * pitch + stroke; }
};

// Draws the meander across the whole width of `image`, its strokes starting at row `top`; the
// pattern is shifted right by `phase` pixels.
void draw_meander(QImage& image, int top, const Meander& meander, int phase);

// Draws a horizontal rule of `rows` rows across the whole width, with the highlight `shift` rows
// under it.
void draw_rule(QImage& image, int top, int rows, const QColor& line, const QColor& highlight, int shift = 1);

// Where a pixel lies in a diagonal lattice of lines `spacing` pixels apart.
struct LatticePlace {
    bool line = false;  // on one of the lattice lines, `scale` pixels wide
    bool stud = false;  // on a crossing of two lines (a small square around it, 2 * `scale` across)
    int parity = 0;     // 0 or 1, alternating from one diamond to the next
};

LatticePlace lattice_at(int x, int y, int spacing, int scale = 1);

}  // namespace kitvane::skingen
