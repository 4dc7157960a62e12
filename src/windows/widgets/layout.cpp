/*
 * Applies a window's control table: lay_out() names and places each control, converting twips to
 * pixels, and passes its caption to set_text(), which picks the setter by the control's class. The
 * other functions are independent helpers, and no state is kept between calls.
 */
#include "windows/widgets/layout.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace kitvane {

namespace {

// A control of any other class is silently left unchanged.
void set_text(QWidget* control, const QString& text) {
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* frame = qobject_cast<QGroupBox*>(control))
        frame->setTitle(text);
    else if (auto* notes = qobject_cast<QPlainTextEdit*>(control))
        notes->setPlainText(text);
}

}  // namespace

void lay_out(std::initializer_list<ControlPlace> table) {
    for (const ControlPlace& row : table) {
        row.control->setObjectName(QString::fromLatin1(row.name));
        // Overrides any earlier alignment, so a different one must be set after lay_out().
        if (auto* label = qobject_cast<QLabel*>(row.control))
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        row.control->setGeometry(twips_rect(row.left, row.top, row.width, row.height));
        // A row without text holds a null string and keeps the control's present text; an empty,
        // non-null one clears it.
        if (!row.text.isNull())
            set_text(row.control, row.text);
    }
}

QLabel* wrapping_label(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    return label;
}

void set_colours(QWidget* control, const QColor& background, const QColor& text) {
    // Starting from the current palette keeps the other colour roles.
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    control->setPalette(palette);
    // Without this a child widget would let its parent's background show through.
    control->setAutoFillBackground(true);
}

void set_client_size(QWidget* window, int width_twips, int height_twips) {
    // Minimum and maximum become equal, so the user cannot resize the window.
    window->setFixedSize(px(width_twips), px(height_twips));
}

}  // namespace kitvane
