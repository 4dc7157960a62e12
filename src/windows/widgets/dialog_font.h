#pragma once

#include <QWidget>

namespace kitvane {

// The small windows are drawn in the classic 8-point dialog size (11 pixels at 96 dots per inch),
// which their layouts are measured for: the About window's "1.5" covers exactly the digits of
// its version line in this size.
inline void use_dialog_font(QWidget* window) {
    QFont font = window->font();
    font.setPixelSize(11);
    window->setFont(font);
}

}  // namespace kitvane
