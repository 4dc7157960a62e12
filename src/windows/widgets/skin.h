#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

namespace kitvane {

// The stone pictures the main window is dressed in. Each is empty when the picture cannot be
// loaded; the window then shows its plain colours.
QPixmap marble_picture();     // pale marble panel, 256 x 128
QPixmap sandstone_picture();  // sandstone strip, 200 x 142
QPixmap tiles_picture();      // cream stone tiles, 256 x 256

// A window's client area painted in one plain colour, under its pictures and controls.
class PlainBackground : public QWidget {
    Q_OBJECT
public:
    PlainBackground(QColor colour, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
};

// Lays the stone pictures of the main window on its client area, below every control that is
// already there or comes later: marble panels behind the two lists and at the bottom right,
// sandstone across the bottom behind the move buttons, stone tiles along the top and behind
// the info pane.
void add_main_window_skin(QWidget* client);

}  // namespace kitvane
