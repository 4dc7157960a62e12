// The main window's controls, their places and the menu bar.
#include "windows/file_list_view.h"
#include "windows/layout.h"
#include "windows/mconsole.h"
#include "windows/picture_button.h"
#include "windows/skin.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <limits>

namespace kitvane {

namespace {

const QColor kWindowColour(0x80, 0x80, 0x80);

QPushButton* picture_button(QWidget* parent) { return new PictureButton(marble_picture(), parent); }

}  // namespace

void MCONSOLE::create_controls() {
    client_ = new PlainBackground(kWindowColour, this);
    setCentralWidget(client_);

    for (QPushButton*& button : type_buttons_)
        button = picture_button(client_);
    UA_ = new FileListView(disabled_, client_);
    Frame1_ = new QGroupBox(client_);
    AINF_ = new QPlainTextEdit(Frame1_);
    RAT_ = new QGroupBox(client_);
    HScroll1_ = new QScrollBar(Qt::Horizontal, RAT_);
    Command1_ = picture_button(client_);
    A_ = new FileListView(active_, client_);
    ActivateAddon_ = picture_button(client_);
    DELACTIATEDADDON_ = picture_button(client_);
    Unactivateaddon_ = picture_button(client_);
    DELUNACTIVATEDADDON_ = picture_button(client_);
    INFOBAR_ = new QLabel(client_);
    Command2_ = new QPushButton(client_);
    Command3_ = new QPushButton(client_);
    Label1_ = new QLabel(client_);
    aip_ = new QLineEdit(client_);
    // The info folder text is written back to KVSET.KVD at every change, so the box must hold
    // whatever that file held, however long (a line edit cuts at 32767 characters otherwise).
    aip_->setMaxLength(std::numeric_limits<int>::max());
}

void MCONSOLE::lay_out_controls() {
    // clang-format off
    lay_out({
        {type_buttons_[0],     "ShowOPT1",            120,  120,  2415,  375, QString()},
        {type_buttons_[1],     "ShowOPT2",            2760, 120,  2415,  375, QString()},
        {type_buttons_[2],     "SHOWOPT3",            5400, 120,  2415,  375, QString()},
        {type_buttons_[3],     "SHOWOPT4",            8040, 120,  2415,  375, QString()},
        {UA_,                  "UA",                  120,  720,  3255,  4575},
        {Frame1_,              "Frame1",              3840, 720,  3255,  3255, QStringLiteral("Addon Info")},
        {AINF_,                "AINF",                120,  480,  3015,  2535, kInitialNotes},  // in Frame1
        {RAT_,                 "RAT",                 3840, 4080, 3255,  855,  QStringLiteral("Rating")},
        {HScroll1_,            "HScroll1",            50,   360,  3015,  255},                  // in RAT
        {Command1_,            "Command1",            3840, 5040, 3255,  375,  QStringLiteral("Erase Info")},
        {A_,                   "A",                   7440, 720,  3255,  4575},
        {ActivateAddon_,       "ActivateAddon",       120,  5760, 3255,  375,  QStringLiteral("Activate Addon")},
        {DELACTIATEDADDON_,    "DELACTIATEDADDON",    120,  6240, 3255,  375,  QStringLiteral("Delete Activated Addon")},
        {Unactivateaddon_,     "Unactivateaddon",     7440, 5760, 3255,  375,  QStringLiteral("Unactivate Addon")},
        {DELUNACTIVATEDADDON_, "DELUNACTIVATEDADDON", 7440, 6240, 3255,  375,  QStringLiteral("Delete Unactivated Addon")},
        {INFOBAR_,             "INFOBAR",             -120, 7320, 11055, 255,  QString()},
        {Command2_,            "Command2",            4080, 7680, 2175,  195,  QStringLiteral("< Show Extra Options >")},
        {Command3_,            "Command3",            4080, 7680, 2175,  195,  QStringLiteral("<Hide Extra Options >")},
        {Label1_,              "Label1",              120,  8040, 3015,  375,  QStringLiteral("Addon Info Path:")},
        {aip_,                 "aip",                 3240, 8040, 7455,  375,  QStringLiteral("C:\\")},
    });
    // clang-format on

    // The info pane's caption is black on the stone tiles.
    QPalette frame_palette = Frame1_->palette();
    frame_palette.setColor(QPalette::WindowText, Qt::black);
    Frame1_->setPalette(frame_palette);

    // Notes wrap at the box's edge and never scroll sideways; there are no scroll bars.
    AINF_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    AINF_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AINF_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control, as in every other box; it is never typed into the notes.
    AINF_->setTabChangesFocus(true);

    HScroll1_->setRange(kMinRating, kMaxRating);
    HScroll1_->setSingleStep(1);
    HScroll1_->setPageStep(1);
    HScroll1_->setValue(kDefaultRating);
    // A drag in progress is no change: the value follows the thumb only when it is released.
    HScroll1_->setTracking(false);
    // The right arrow key raises the rating, the left one lowers it.
    HScroll1_->setInvertedControls(false);

    // The status line is opaque in the system's own window colour, not the window's grey.
    INFOBAR_->setAutoFillBackground(true);
    INFOBAR_->setPalette(QPalette());
    Command3_->hide();

    set_colours(Label1_, Qt::white, Qt::black);

    // The stone pictures lie behind every control.
    add_main_window_skin(client_);
}

void MCONSOLE::create_menus() {
    QMenuBar* bar = menuBar();
    File_ = bar->addMenu(QStringLiteral("File"));
    File_->setObjectName(QStringLiteral("File"));
    LG_ = File_->addAction(QStringLiteral("Launch "));
    LG_->setObjectName(QStringLiteral("LG"));
    INSTALLADDON_ = File_->addAction(QStringLiteral("Install Addon"));
    INSTALLADDON_->setObjectName(QStringLiteral("INSTALLADDON"));
    Options_ = bar->addAction(QStringLiteral("Setup"));
    Options_->setObjectName(QStringLiteral("Options"));
    d_ = bar->addMenu(QStringLiteral("Help"));
    d_->setObjectName(QStringLiteral("d"));
    About_ = d_->addAction(QStringLiteral("About"));
    About_->setObjectName(QStringLiteral("About"));
    WN_ = d_->addAction(QStringLiteral("Whats New?"));
    WN_->setObjectName(QStringLiteral("WN"));
    RAF_ = bar->addAction(QStringLiteral("Remove All Files"));
    RAF_->setObjectName(QStringLiteral("RAF"));
}

void MCONSOLE::set_tab_order() {
    // The scroll bar takes the focus from the keyboard like every other control.
    HScroll1_->setFocusPolicy(Qt::StrongFocus);
    QWidget* const order[] = {
        ActivateAddon_,    Unactivateaddon_,  DELACTIATEDADDON_, DELUNACTIVATEDADDON_, type_buttons_[0], type_buttons_[1],
        type_buttons_[2],  type_buttons_[3],  UA_,               A_,                   HScroll1_,        AINF_,
        Command1_,         aip_,              Command2_,         Command3_,
    };
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    ActivateAddon_->setFocus();
}

}  // namespace kitvane
