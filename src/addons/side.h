#pragma once

namespace kitvane {

// Which of the main window's two lists: the disabled add-ons (`UA`) or the active add-ons of
// the type shown (`A`).
enum class Side { Disabled, Active };

inline Side other_side(Side side) { return side == Side::Disabled ? Side::Active : Side::Disabled; }

}  // namespace kitvane
