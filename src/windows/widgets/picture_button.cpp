#include "windows/widgets/picture_button.h"

#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

namespace kitvane {

PictureButton::PictureButton(QPixmap face, QWidget* parent) : QPushButton(parent), face_(std::move(face)) {}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect whole = rect();
    const bool down = isDown() || isChecked();
    const bool on_picture = !face_.isNull();

    if (!on_picture) {
        painter.fillRect(whole, palette().button());
    } else {
        // Centred at natural size (a picture drawn for a denser screen shows at the size of the
        // plain one); a pressed button shows its picture one pixel lower right.
        const QSize natural = face_.deviceIndependentSize().toSize();
        QPoint corner((width() - natural.width()) / 2, (height() - natural.height()) / 2);
        if (down)
            corner += QPoint(1, 1);
        painter.setClipRect(whole);
        // A picture drawn for another density than the screen's (the twice-sized one at 150 %)
        // is scaled smoothly.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(corner, face_);
        painter.setClipping(false);
    }
    qDrawWinButton(&painter, whole, palette(), down, nullptr);

    QRect text_area = whole.adjusted(2, 2, -2, -2);
    if (down)
        text_area.translate(1, 1);
    QPalette text_palette = palette();
    if (on_picture) {
        text_palette.setColor(QPalette::ButtonText, isEnabled() ? caption_colour() : disabled_caption_colour());
        text_palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabled_caption_colour());
    }
    style()->drawItemText(&painter, text_area, Qt::AlignCenter | Qt::TextShowMnemonic, text_palette, isEnabled(),
                          text(), QPalette::ButtonText);

    if (hasFocus()) {
        // A dark line with a light one inside it, so that the frame reads on any face.
        const QColor dark = on_picture ? caption_colour() : palette().color(QPalette::ButtonText);
        const QColor light = on_picture ? QColor(0xFF, 0xFF, 0xFF) : palette().color(QPalette::Button);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(dark, 1));
        painter.drawRect(whole.adjusted(3, 3, -4, -4));
        painter.setPen(QPen(light, 1));
        painter.drawRect(whole.adjusted(4, 4, -5, -5));
    }
}

}  // namespace kitvane
