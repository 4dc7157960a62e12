#pragma once

class QApplication;

namespace kitvane {

// Wraps the application's style so that the icons of the overflow buttons of menu and tool bars
// are made when first drawn rather than with the bar. Qt makes them from picture files whose
// reading asks every installed image format plugin first, loading each: for a button that shows
// only when a bar is too narrow for its menus, that was a tenth of the main window's start.
// The style is otherwise the application's own, in every respect. Where the application's style
// cannot be made again by its name, nothing changes.
void defer_style_icons(QApplication& app);

}  // namespace kitvane
