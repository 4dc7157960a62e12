#pragma once

#include <QIcon>

namespace kitvane {

// The program's icon, a white gloved hand with a blue cuff: the 32 x 32 picture for captions and
// task bars and the 256 x 256 one for larger views.
QIcon kitvane_icon();

}  // namespace kitvane
