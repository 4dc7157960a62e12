#pragma once

#include <QColor>
#include <QPixmap>
#include <QPushButton>

namespace kitvane {

// A push button whose face is a picture: the picture at its natural size (in device-independent
// pixels), centred and cut to the button, a raised edge (sunken while pressed) and the caption
// on top. Without a picture the face is the plain button colour.
//
// The picture is the same under every palette, so the caption on it is drawn in fixed colours
// that read on the light stone (black, grey when disabled); on the plain face the caption
// follows the palette. While the button has the keyboard focus a frame runs inside its edge: a
// black line with a white one inside it.
class PictureButton : public QPushButton {
    Q_OBJECT
public:
    explicit PictureButton(QPixmap face, QWidget* parent = nullptr);

    const QPixmap& face() const { return face_; }

    // The caption's colours on a picture.
    static QColor caption_colour() { return QColor(0x00, 0x00, 0x00); }
    static QColor disabled_caption_colour() { return QColor(0x60, 0x60, 0x60); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap face_;
};

}  // namespace kitvane
