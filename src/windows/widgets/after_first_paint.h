#pragma once

#include <QWidget>

#include <chrono>
#include <functional>

namespace kitvane {

// Runs `work` once `widget` has been drawn for the first time and that drawing is on the screen:
// what a window need not show at once (a long folder listing) then waits for neither its
// appearance nor its first picture. Where the widget is not drawn within `longest_wait` (a
// window that is never exposed), the work runs then all the same. It runs on the widget's thread,
// from the event loop, once; not at all when the widget goes first.
void after_first_paint(QWidget* widget, std::function<void()> work,
                       std::chrono::milliseconds longest_wait = std::chrono::milliseconds(1000));

}  // namespace kitvane
