/*
 * Builds and runs a modal About dialog with fixed places for its pictures, texts, lines and two
 * buttons. The constructor creates the widgets, sets size and font, places everything from one
 * table, connects the buttons and at last calls load() for the texts that depend on the program's
 * title and version. OK ends the dialog, and the other button hands the stored registry, starter
 * and message boxes to StartSysInfo(). Those three are kept by reference, so they must live as
 * long as the window.
 */
#include "windows/abouts.h"

#include "platform/sys_info.h"
#include "windows/app_info.h"
#include "windows/dialog_font.h"
#include "windows/layout.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace kitvane {

namespace {

const QString kDescription = QStringLiteral(
    "Kitvane is a small tool that keeps the addons of your game tidy, with time-saving tools to "
    "activate, unactivate, install and rate them. I first made it for my own use, then thought "
    "others might find it handy too, so here it is. Kitvane works with any game on Windows 95, 98, "
    "NT, ME, 2000 and XP. Coming soon: a preview picture of each addon.");

const QString kFirstGame = QStringLiteral("Originally designed for Cinderwake Frontier.");

const QString kDisclaimer = QStringLiteral(
    "Kitvane is freeware. Please do not take credit for this program or pass it off as your own. "
    "Questions and ideas: kitvane.author@example.com");

// A picture at its natural size, from the top left of its place.
QLabel* picture(QWidget* parent, const char* path) {
    auto* image = new QLabel(parent);
    // The path names a picture built into the program as a Qt resource. If it cannot be loaded,
    // the pixmap is null and the label stays blank, with no error.
    image->setPixmap(QPixmap(QString::fromLatin1(path)));
    return image;
}

// A straight line in one colour, as thick as its place is high.
QFrame* line(QWidget* parent, QColor colour) {
    auto* frame = new QFrame(parent);
    set_colours(frame, colour, colour);
    return frame;
}

}  // namespace

// The window lives on the stack and exec() returns only once it is closed, so the references
// passed in are needed just for the length of this call. The dialog's result is dropped, which
// makes closing by OK and by Escape the same to the caller.
void ABOUTs::open(QWidget* parent, Registry& registry, ProgramStarter& starter, MessageBoxes& boxes) {
    ABOUTs window(registry, starter, boxes, parent);
    window.exec();
}

// Every widget is created with this window as its parent, so Qt deletes them with it and no
// destructor has to.
ABOUTs::ABOUTs(Registry& registry, ProgramStarter& starter, MessageBoxes& boxes, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      registry_(registry),
      starter_(starter),
      boxes_(boxes),
      picIcon(picture(this, ":/kitvane/picicon.png")),
      Image1(picture(this, ":/kitvane/emblem.png")),
      lblTitle(wrapping_label(this)),
      lblVersion(wrapping_label(this)),
      Label3(wrapping_label(this)),
      Image3(picture(this, ":/kitvane/logo.png")),
      lblDescription(wrapping_label(this)),
      Label1(wrapping_label(this)),
      Line1_0(line(this, QColor(0xFF, 0xFF, 0xFF))),
      Line1_1(line(this, QColor(0x80, 0x80, 0x80))),
      lblDisclaimer(wrapping_label(this)),
      cmdOK(new QPushButton(this)),
      cmdSysInfo(new QPushButton(this)) {
    // Sizes and places are given in layout units, not pixels. The white line below, 30 units for a
    // width of 2, shows 15 to a pixel, so 7695 by 4425 stands for 513 by 295.
    set_client_size(this, 7695, 4425);
    use_dialog_font(this);
    // An explicit position keeps QDialog from centring itself over its parent when it is shown.
    move(QPoint(px(2340), px(1935)));
    // The frame is set although the picture is never in view: its right edge lies at -3840 + 600 =
    // -3240, left of the window.
    picIcon->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    // clang-format off
    lay_out({
        {picIcon,        "picIcon",        -3840, -1200, 600,   555},  // out of sight
        {Image1,         "Image1",         240,   240,   480,   480},
        {lblTitle,       "lblTitle",       960,   240,   3885,  480},
        {lblVersion,     "lblVersion",     960,   720,   3885,  225},
        {Label3,         "Label3",         1560,  720,   615,   255,  QStringLiteral("1.5")},  // over the version digits
        {Image3,         "Image3",         5040,  120,   2415,  915},
        {lblDescription, "lblDescription", 120,   1125,  7245,  1770, kDescription},
        {Label1,         "Label1",         120,   3000,  5415,  255,  kFirstGame},
        {Line1_0,        "Line1(0)",       -15,   3420,  5549,  30},   // white, 2 wide, -15 to 5534
        {Line1_1,        "Line1(1)",       -30,   3405,  10470, 15},   // grey, -30 to 10440
        {lblDisclaimer,  "lblDisclaimer",  135,   3585,  3870,  825,  kDisclaimer},
        {cmdOK,          "cmdOK",          6360,  3600,  1260,  345,  QStringLiteral("OK")},
        {cmdSysInfo,     "cmdSysInfo",     6360,  4035,  1245,  345,  QStringLiteral("&System Info...")},
    });
    // clang-format on

    // "1.5" is drawn on its own background, above the digits of the version line.
    // Its text starts a space's width after the word "Version", where the digits start.
    Label3->setAutoFillBackground(true);
    // Measured after use_dialog_font(), because the width of a space depends on the font the
    // version label ends up with.
    Label3->setContentsMargins(QFontMetrics(lblVersion->font()).horizontalAdvance(QLatin1Char(' ')), 0, 0, 0);
    // Label3 starts at 1560, inside lblVersion, which runs from 960 to 4845. Raising it puts it on
    // top whatever order the two were created in.
    Label3->raise();
    // OK is the default button; Escape closes the window like OK.
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    // Buttons in a QDialog are auto-default unless told otherwise, and would take over Enter when
    // focused. With this off, Enter still means OK while the focus is here.
    cmdSysInfo->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &ABOUTs::cmdSysInfo_Click);
    // Fills lblTitle and lblVersion, which the table above leaves without a text.
    load();
}

void ABOUTs::load() {
    setWindowTitle(QStringLiteral("About ") + app_title());
    const AppVersion version = app_version();
    // Each arg() fills the lowest marker left, so the order of the calls matters: 1, 2 and 3 give
    // "Version 1.2.3". Label3 covers the place where the digits start.
    lblVersion->setText(QStringLiteral("Version %1.%2.%3").arg(version.major).arg(version.minor).arg(version.revision));
    lblTitle->setText(app_title());
}

// The result is dropped: this window adds no message of its own about a start that failed, and it
// stays open either way.
void ABOUTs::cmdSysInfo_Click() { (void)StartSysInfo(registry_, starter_, boxes_); }

}  // namespace kitvane
