#pragma once

#include <QImage>
#include <QString>

namespace kitvane::skingen {

// The About box's emblem, 32 x 32 on a transparent background: a green shield with a gold rim
// bearing the white hand.
QImage emblem();

// The About box's logo, 161 x 61: "Kitvane" cut into a marble plaque between two meander
// strips, in the font `family`.
QImage logo(const QString& family);

// A small picture, 36 x 33: the icon's hand on a framed piece of sandstone.
QImage picicon(const QImage& sandstone, const QImage& icon);

}  // namespace kitvane::skingen
