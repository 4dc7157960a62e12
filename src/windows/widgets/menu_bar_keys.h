#pragma once

#include <QObject>

class QMenuBar;

namespace kitvane {

// The keyboard way into a window's menu bar: F10, or Alt pressed and released with no other key
// between, highlights the first menu without opening it; the arrow keys then move along the
// bar, Enter or Down opens the menu highlighted and Escape (or the same key again) leaves the
// bar. The menu that has the keyboard is drawn in the highlight colour, whatever the style. The
// captions keep no access keys.
//
// Qt's menu bar does this itself for a lone Alt where the style asks for it (as the Windows
// style does); the bar is given a style that asks for it whatever the desktop's style, and F10
// plays the same lone Alt to it.
class MenuBarKeys : public QObject {
    Q_OBJECT
public:
    // Gives `bar` its keys from the event loop on, so that the first paint does not wait for
    // them; the object lives as long as the bar.
    static void give_to(QMenuBar* bar);

private:
    explicit MenuBarKeys(QMenuBar* bar);
    void play_lone_alt();

    QMenuBar* bar_;
};

}  // namespace kitvane
