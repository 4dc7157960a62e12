#include "windows/widgets/picture_button.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

namespace kitvane {

PictureButton::PictureButton(QPixmap face, QWidget* parent) : QPushButton(parent), face_(std::move(face)) {}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect whole = rect();
    const bool down = isDown() || isChecked();

    if (face_.isNull()) {
        painter.fillRect(whole, palette().button());
    } else {
        // Centred at natural size; a pressed button shows its picture one pixel lower right.
        QPoint corner((width() - face_.width()) / 2, (height() - face_.height()) / 2);
        if (down)
            corner += QPoint(1, 1);
        painter.setClipRect(whole);
        painter.drawPixmap(corner, face_);
        painter.setClipping(false);
    }
    qDrawWinButton(&painter, whole, palette(), down, nullptr);

    QRect text_area = whole.adjusted(2, 2, -2, -2);
    if (down)
        text_area.translate(1, 1);
    style()->drawItemText(&painter, text_area, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(),
                          text(), QPalette::ButtonText);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = whole.adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

}  // namespace kitvane
