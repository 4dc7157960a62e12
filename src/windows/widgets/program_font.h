#pragma once

#include <QFont>

namespace kitvane {

// The font the windows are laid out for: a small, narrow face of 8 points (DejaVu Sans
// Condensed, from fonts-dejavu-extra), or the desktop's face at that size where it is missing.
// Where a window's font needs more room than its layout gives (another face, a larger size),
// the window grows to fit its texts (text_fit.h).
QFont program_font();
// Makes it the application's font.
void use_program_font();

}  // namespace kitvane
