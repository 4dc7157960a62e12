#pragma once

#include <QChar>
#include <QString>

namespace kitvane {

// A line edit lays its whole text out at every change, at some forty bytes a character, so a
// text far longer than any path or name (a damaged settings file can hold millions of
// characters) would take gigabytes and seconds to show. A box shows such a text cut, and is
// read-only while it does, so that no keystroke puts the cut text in place of the whole one.
inline constexpr qsizetype kLongestShownInBox = 1 << 16;

inline bool too_long_for_a_box(const QString& text) { return text.size() > kLongestShownInBox; }
inline QString shown_in_box(const QString& text) {
    return too_long_for_a_box(text) ? text.left(kLongestShownInBox) : text;
}

// A caption (a window title, a button, a frame, a menu item) is one line no wider than a
// screen: a longer text shows its start and an ellipsis, and the rest is never laid out.
inline constexpr qsizetype kLongestCaption = 1024;

inline QString caption_start(const QString& text) {
    return text.size() <= kLongestCaption ? text : text.left(kLongestCaption) + QChar(0x2026);
}

}  // namespace kitvane
