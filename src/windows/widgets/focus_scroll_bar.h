#pragma once

#include <QScrollBar>

namespace kitvane {

// A scroll bar that shows when it has the keyboard focus: the style's focus frame round its
// edge, which most styles never draw on a scroll bar. The rating bar takes the arrow keys, so
// the user must see that the keys go to it.
class FocusScrollBar : public QScrollBar {
    Q_OBJECT
public:
    using QScrollBar::QScrollBar;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kitvane
