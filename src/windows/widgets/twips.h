#pragma once

#include <QRect>

namespace kitvane {

// Places and sizes of controls are given in twips, 1440 to the inch: 15 to a pixel at 96 dpi.
constexpr int kTwipsPerPixel = 15;

constexpr int px(int twips) { return twips / kTwipsPerPixel; }
constexpr QRect twips_rect(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}

}  // namespace kitvane
