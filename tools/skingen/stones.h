#pragma once

#include <QImage>

namespace kitvane::skingen {

// Each picture is drawn at `scale` times its size (1, or 2 for screens of twice the density):
// the same stone and ornament, with every line and pixel of detail drawn `scale` times finer.

// Pale grey-green veined marble, 256 x 128: a meander band along the top and the bottom and a
// diagonal lattice mosaic between them. It is the face of the picture buttons, so it stays pale
// enough for black text, and its noise repeats, so panels stacked one above the other join.
QImage marble(int scale = 1);

// Sandy mottled stone, 200 x 142, with a carved meander strip and a dark green band at the
// bottom.
QImage sandstone(int scale = 1);

// Cream square tiles with grout lines, 256 x 256, each tile a little different.
QImage tiles(int scale = 1);

}  // namespace kitvane::skingen
