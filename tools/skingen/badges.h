#pragma once

#include <QImage>
#include <QString>

namespace kitvane::skingen {

// Each picture is drawn at `scale` times its size (1 or 2), every line `scale` times finer.

// The About box's emblem, 32 x 32 on a transparent background: a green shield with a gold rim
// bearing the white hand.
QImage emblem(int scale = 1);

// The About box's logo, 161 x 61: "Kitvane" cut into a marble plaque between two meander
// strips, in the font `family`.
QImage logo(const QString& family, int scale = 1);

// A small picture, 36 x 33: the icon's hand on a framed piece of sandstone. `sandstone` and
// `icon` are drawn at the same scale.
QImage picicon(const QImage& sandstone, const QImage& icon, int scale = 1);

}  // namespace kitvane::skingen
