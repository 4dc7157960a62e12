/*
 * Builds the What's New dialog in code: a fixed-size window with three wrapping labels and a
 * button. The constructor sets size and font, then hands one table of positions and texts to the
 * layout helper, and fits the texts last. Opening it blocks in a modal loop until the button or
 * the title bar closes it.
 */
#include "windows/whats_new_window.h"

#include "windows/widgets/dialog_font.h"
#include "windows/widgets/layout.h"
#include "windows/widgets/text_fit.h"

#include <QLabel>
#include <QPushButton>

namespace kitvane {

namespace {

// Only marked for translation here; the lookup happens at tr(kWhatsNew). The context given must
// stay the class's qualified name, or that lookup misses the translation.
const char* const kWhatsNew = QT_TRANSLATE_NOOP("kitvane::WhatsNewWindow",
    "Kitvane now works under desktop skinning tools. The addon info has been tested and the folder "
    "where the addon info files are kept can now be set by you. Kitvane remembers your last settings "
    "between runs, so you do not need to load them again every time. Lots of errors have been fixed. "
    "Found another one? Write to kitvane.author@example.com");

// A label with a sunken single border.
QLabel* bordered(QLabel* label) {
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

}  // namespace

void WhatsNewWindow::open(QWidget* parent) {
    // The window lives on the stack, so it and its child widgets are destroyed as soon as exec()
    // returns.
    WhatsNewWindow window(parent);
    window.exec();
}

WhatsNewWindow::WhatsNewWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      thanks_label_(wrapping_label(this)),
      features_title_(bordered(wrapping_label(this))),
      whats_new_text_(bordered(wrapping_label(this))),
      close_button_(new QPushButton(this)) {
    setWindowTitle(tr("Whats New?"));
    set_client_size(this, 9720, 2970);
    use_dialog_font(this);

    // clang-format off
    lay_out({
        {thanks_label_,   "Label1",   120,  240,  9255, 375,  tr("Thank you for downloading Version 1.5 of Kitvane.")},
        {features_title_, "Label2",   120,  720,  2775, 375,  tr("New Features For V 5.1")},
        {whats_new_text_, "WHATSNEW", 120,  1200, 9495, 1095, tr(kWhatsNew)},
        {close_button_,   "Command1", 120,  2520, 2415, 255,  tr("Close")},
    });
    // clang-format on
    connect(close_button_, &QPushButton::clicked, this, &QDialog::accept);
    fit_texts(this);
}

}  // namespace kitvane
