#pragma once

#include <QFontDatabase>
#include <QWidget>

namespace kitvane {

// The small windows are drawn in the desktop's own face at the classic 8-point dialog size (11
// pixels at 96 dots per inch), not in the narrow face of the main window: their layouts are
// measured for it. The About window's "1.5" covers exactly the digits of its version line in
// this size.
inline void use_dialog_font(QWidget* window) {
    QFont font = window->font();
    font.setFamily(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    font.setPixelSize(11);
    window->setFont(font);
}

}  // namespace kitvane
