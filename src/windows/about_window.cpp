#include "windows/about_window.h"

#include "platform/sys_info.h"
#include "windows/app_info.h"
#include "windows/widgets/built_in_picture.h"
#include "windows/widgets/dialog_font.h"
#include "windows/widgets/layout.h"
#include "windows/widgets/text_fit.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace kitvane {

namespace {

const char* const kDescription = QT_TRANSLATE_NOOP("kitvane::AboutWindow",
    "Kitvane is a small tool that keeps the addons of your game tidy, with time-saving tools to "
    "activate, unactivate, install and rate them. I first made it for my own use, then thought "
    "others might find it handy too, so here it is. Kitvane works with any game on Windows 95, 98, "
    "NT, ME, 2000 and XP. Coming soon: a preview picture of each addon.");

const char* const kFirstGame = QT_TRANSLATE_NOOP("kitvane::AboutWindow", "Originally designed for Cinderwake Frontier.");

const char* const kDisclaimer = QT_TRANSLATE_NOOP("kitvane::AboutWindow",
    "Kitvane is freeware. Please do not take credit for this program or pass it off as your own. "
    "Questions and ideas: kitvane.author@example.com");

// A picture at its natural size, from the top left of its place.
QLabel* picture(QWidget* parent, const char* path) {
    auto* image = new QLabel(parent);
    image->setPixmap(built_in_picture(QString::fromLatin1(path)));
    return image;
}

// A straight line in one colour, as thick as its place is high.
QFrame* line(QWidget* parent, QColor colour) {
    auto* frame = new QFrame(parent);
    set_colours(frame, colour, colour);
    return frame;
}

}  // namespace

const char* const kSysInfoUnavailable = QT_TRANSLATE_NOOP("kitvane::AboutWindow", "System Information Is Unavailable At This Time");

void AboutWindow::open(QWidget* parent, Registry& registry, ProgramStarter& starter, MessageBoxes& boxes) {
    AboutWindow window(registry, starter, boxes, parent);
    window.exec();
}

AboutWindow::AboutWindow(Registry& registry, ProgramStarter& starter, MessageBoxes& boxes, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      registry_(registry),
      starter_(starter),
      boxes_(boxes),
      hidden_icon_(picture(this, ":/kitvane/picicon.png")),
      emblem_(picture(this, ":/kitvane/emblem.png")),
      title_label_(wrapping_label(this)),
      version_label_(wrapping_label(this)),
      version_cover_(wrapping_label(this)),
      logo_(picture(this, ":/kitvane/logo.png")),
      description_label_(wrapping_label(this)),
      first_game_label_(wrapping_label(this)),
      white_line_(line(this, QColor(0xFF, 0xFF, 0xFF))),
      grey_line_(line(this, QColor(0x80, 0x80, 0x80))),
      disclaimer_label_(wrapping_label(this)),
      ok_button_(new QPushButton(this)),
      sys_info_button_(new QPushButton(this)) {
    set_client_size(this, 7695, 4425);
    use_dialog_font(this);
    // No place of its own: a dialog opens over the middle of the window it belongs to.
    hidden_icon_->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    // clang-format off
    lay_out({
        {hidden_icon_,       "picIcon",        -3840, -1200, 600,   555},  // out of sight
        {emblem_,            "Image1",         240,   240,   480,   480},
        {title_label_,       "lblTitle",       960,   240,   3885,  480},
        {version_label_,     "lblVersion",     960,   720,   3885,  225},
        {version_cover_,     "Label3",         1560,  720,   615,   255,  QStringLiteral("1.5")},  // over the version digits
        {logo_,              "Image3",         5040,  120,   2415,  915},
        {description_label_, "lblDescription", 120,   1125,  7245,  1770, tr(kDescription)},
        {first_game_label_,  "Label1",         120,   3000,  5415,  255,  tr(kFirstGame)},
        {white_line_,        "Line1(0)",       -15,   3420,  5549,  30},   // white, 2 wide, -15 to 5534
        {grey_line_,         "Line1(1)",       -30,   3405,  10470, 15},   // grey, -30 to 10440
        {disclaimer_label_,  "lblDisclaimer",  135,   3585,  3870,  825,  tr(kDisclaimer)},
        {ok_button_,         "cmdOK",          6360,  3600,  1260,  345,  tr("OK")},
        {sys_info_button_,   "cmdSysInfo",     6360,  4035,  1245,  345,  tr("&System Info...")},
    });
    // clang-format on

    // "1.5" is drawn on its own background, above the digits of the version line.
    // Its text starts a space's width after the word "Version", where the digits start.
    version_cover_->setAutoFillBackground(true);
    version_cover_->setContentsMargins(QFontMetrics(version_label_->font()).horizontalAdvance(QLatin1Char(' ')), 0, 0, 0);
    version_cover_->raise();
    mark_as_cover(version_cover_);
    // OK is the default button; Escape closes the window like OK.
    ok_button_->setDefault(true);
    ok_button_->setAutoDefault(true);
    sys_info_button_->setAutoDefault(false);
    connect(ok_button_, &QPushButton::clicked, this, &QDialog::accept);
    connect(sys_info_button_, &QPushButton::clicked, this, &AboutWindow::start_sys_info);
    load();
    fit_texts(this);
}

void AboutWindow::load() {
    setWindowTitle(tr("About %1").arg(app_title()));
    const AppVersion version = app_version();
    version_label_->setText(tr("Version %1.%2.%3").arg(version.major).arg(version.minor).arg(version.revision));
    title_label_->setText(app_title());
}

void AboutWindow::start_sys_info() {
    if (!StartSysInfo(registry_, starter_))
        boxes_.inform(this, tr(kSysInfoUnavailable));
}

}  // namespace kitvane
