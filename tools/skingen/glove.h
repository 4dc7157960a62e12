#pragma once

#include <QByteArray>
#include <QImage>

namespace kitvane::skingen {

// The program's icon: a white gloved hand, held up open, with a blue cuff, on a transparent
// background. Every pixel is black, white, silver, blue or navy from the 16 colours of the
// classic palette, or transparent.
QImage glove_icon_32();

// The same hand drawn smoothly at `size` x `size`: at 256 for the desktop, at 64 where the
// small icon is shown at twice the density.
QImage glove_icon_drawn(int size);
inline QImage glove_icon_256() { return glove_icon_drawn(256); }

// The 256 pixel drawing as an SVG drawing of shapes and lines, for the desktop at any size.
QByteArray glove_icon_svg();

// The hand as a flat figure `size` pixels square, with no outline round it: the hand and thumb
// in `hand`, the cuff in `cuff`, and the lines between the parts one pixel wide in `lines`.
QImage glove_charge(int size, const QColor& hand, const QColor& cuff, const QColor& lines);

}  // namespace kitvane::skingen
