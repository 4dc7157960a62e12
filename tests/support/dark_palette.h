/*
 * Builds a fixed dark palette and applies a palette to the whole application for the length of a
 * scope. The two are independent: the scoped object takes whatever palette it is given.
 */
#pragma once

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace kitvane::test {

// A dark palette of the kind a desktop's dark theme gives: light text on dark grey.
inline QPalette dark_palette() {
    QPalette dark;
    const QColor window(0x35, 0x35, 0x35);
    const QColor base(0x2A, 0x2A, 0x2A);
    const QColor text(0xF0, 0xF0, 0xF0);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::ToolTipBase, base);
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::BrightText, QColor(0xFF, 0x40, 0x40));
    dark.setColor(QPalette::Link, QColor(0x2A, 0x82, 0xDA));
    dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    dark.setColor(QPalette::HighlightedText, QColor(0x10, 0x10, 0x10));
    dark.setColor(QPalette::PlaceholderText, QColor(0xA0, 0xA0, 0xA0));
    // From here the bevel shades run from light to dark around the button's 0x35: 0x50 and 0x45
    // above it, then 0x25, 0x1A and 0x00 below.
    dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    dark.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
    dark.setColor(QPalette::Mid, QColor(0x25, 0x25, 0x25));
    dark.setColor(QPalette::Dark, QColor(0x1A, 0x1A, 0x1A));
    dark.setColor(QPalette::Shadow, QColor(0x00, 0x00, 0x00));
    // setColor without a group writes the active, inactive and disabled colours alike, so these
    // greyed texts must be set after the general ones or they would be overwritten.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return dark;
}

// Puts `palette` on the whole application while it lives, then the one there was before.
class ScopedAppPalette {
public:
    // The old palette is read in the initialiser, before the new one replaces it. Nested objects
    // must end in reverse order, or an outer palette comes back last.
    explicit ScopedAppPalette(const QPalette& palette) : before_(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~ScopedAppPalette() { QApplication::setPalette(before_); }
    ScopedAppPalette(const ScopedAppPalette&) = delete;
    ScopedAppPalette& operator=(const ScopedAppPalette&) = delete;

private:
    QPalette before_;
};

}  // namespace kitvane::test
