/*
 * Fills a fixed-size modal dialog with three texts and a button that closes it. open() keeps the
 * dialog on the stack and blocks in exec(), so a fresh one is built for each call and is gone when
 * the call returns. The constructor creates the controls first, then hands them to lay_out with
 * their names, places and texts.
 */
#include "windows/form1.h"

#include "windows/dialog_font.h"
#include "windows/layout.h"

#include <QLabel>
#include <QPushButton>

namespace kitvane {

namespace {

const QString kWhatsNew = QStringLiteral(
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

void Form1::open(QWidget* parent) {
    Form1 window(parent);
    // The result is dropped, so the button's accept() and Escape's reject() end the window alike.
    window.exec();
}

Form1::Form1(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      Label1(wrapping_label(this)),
      Label2(bordered(wrapping_label(this))),
      WHATSNEW(bordered(wrapping_label(this))),
      Command1(new QPushButton(this)) {
    setWindowTitle(QStringLiteral("Whats New?"));
    // Same units as the table below: WHATSNEW starts at 120 and is 9495 wide, so it ends at 9615,
    // inside the 9720.
    set_client_size(this, 9720, 2970);
    use_dialog_font(this);

    // clang-format off
    lay_out({
        {Label1,   "Label1",   120,  240,  9255, 375,  QStringLiteral("Thank you for downloading Version 1.5 of Kitvane.")},
        {Label2,   "Label2",   120,  720,  2775, 375,  QStringLiteral("New Features For V 5.1")},
        {WHATSNEW, "WHATSNEW", 120,  1200, 9495, 1095, kWhatsNew},
        {Command1, "Command1", 120,  2520, 2415, 255,  QStringLiteral("Close")},
    });
    // clang-format on
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace kitvane
