// The main window's controls, their places and the menu bar.
#include "windows/widgets/file_list_view.h"
#include "windows/widgets/focus_scroll_bar.h"
#include "windows/widgets/menu_bar_keys.h"
#include "windows/widgets/layout.h"
#include "windows/main_window.h"
#include "windows/widgets/notes_edit.h"
#include "windows/edit_history.h"
#include "windows/widgets/picture_button.h"
#include "windows/widgets/skin.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <limits>

namespace kitvane {

namespace {

const QColor kWindowColour(0x80, 0x80, 0x80);

QPushButton* picture_button(QWidget* parent) { return new PictureButton(marble_picture(), parent); }

}  // namespace

void MainWindow::create_controls() {
    client_ = new PlainBackground(kWindowColour, this);
    setCentralWidget(client_);

    for (QPushButton*& button : type_buttons_)
        button = picture_button(client_);
    disabled_list_ = new FileListView(workspace_.list(Side::Disabled), workspace_.selection(Side::Disabled), client_);
    info_frame_ = new QGroupBox(client_);
    notes_box_ = new NotesEdit(info_frame_);
    rating_frame_ = new QGroupBox(client_);
    rating_bar_ = new FocusScrollBar(Qt::Horizontal, rating_frame_);
    erase_info_button_ = picture_button(client_);
    active_list_ = new FileListView(workspace_.list(Side::Active), workspace_.selection(Side::Active), client_);
    activate_button_ = picture_button(client_);
    delete_active_button_ = picture_button(client_);
    unactivate_button_ = picture_button(client_);
    delete_disabled_button_ = picture_button(client_);
    status_line_ = new QLabel(client_);
    show_extra_button_ = new QPushButton(client_);
    hide_extra_button_ = new QPushButton(client_);
    info_folder_label_ = new QLabel(client_);
    info_folder_field_ = new QLineEdit(client_);
    // The info folder text is written back to KVSET.KVD at every change, so the box must hold
    // whatever that file held, however long (a line edit cuts at 32767 characters otherwise).
    info_folder_field_->setMaxLength(std::numeric_limits<int>::max());
}

void MainWindow::lay_out_controls() {
    // clang-format off
    lay_out({
        {type_buttons_[0],        "ShowOPT1",            120,  120,  2415,  375, QString()},
        {type_buttons_[1],        "ShowOPT2",            2760, 120,  2415,  375, QString()},
        {type_buttons_[2],        "SHOWOPT3",            5400, 120,  2415,  375, QString()},
        {type_buttons_[3],        "SHOWOPT4",            8040, 120,  2415,  375, QString()},
        {disabled_list_,          "UA",                  120,  720,  3255,  4575},
        {info_frame_,             "Frame1",              3840, 720,  3255,  3255, tr("Addon Info")},
        {notes_box_,              "AINF",                120,  480,  3015,  2535, kInitialNotes},  // in Frame1
        {rating_frame_,           "RAT",                 3840, 4080, 3255,  855,  tr("Rating")},
        {rating_bar_,             "HScroll1",            50,   360,  3015,  255},                  // in RAT
        {erase_info_button_,      "Command1",            3840, 5040, 3255,  375,  tr("Erase Info")},
        {active_list_,            "A",                   7440, 720,  3255,  4575},
        {activate_button_,        "ActivateAddon",       120,  5760, 3255,  375,  tr("Activate Addon")},
        {delete_active_button_,   "DELACTIATEDADDON",    120,  6240, 3255,  375,  tr("Delete Activated Addon")},
        {unactivate_button_,      "Unactivateaddon",     7440, 5760, 3255,  375,  tr("Unactivate Addon")},
        {delete_disabled_button_, "DELUNACTIVATEDADDON", 7440, 6240, 3255,  375,  tr("Delete Unactivated Addon")},
        {status_line_,            "INFOBAR",             -120, 7320, 11055, 255,  QString()},
        {show_extra_button_,      "Command2",            4080, 7680, 2175,  195,  tr("< Show Extra Options >")},
        {hide_extra_button_,      "Command3",            4080, 7680, 2175,  195,  tr("<Hide Extra Options >")},
        {info_folder_label_,      "Label1",              120,  8040, 3015,  375,  tr("Addon Info Path:")},
        {info_folder_field_,      "aip",                 3240, 8040, 7455,  375,  QStringLiteral("C:\\")},
    });
    // clang-format on

    // The captions of the info pane and of the rating lie on the stone tiles, which are the same
    // under every palette: they are black.
    for (QGroupBox* frame : {info_frame_, rating_frame_}) {
        QPalette frame_palette;
        frame_palette.setColor(QPalette::WindowText, Qt::black);
        frame->setPalette(frame_palette);
    }

    // Notes wrap at the box's edge and never scroll sideways; there are no scroll bars.
    notes_box_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    notes_box_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    notes_box_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control, as in every other box; it is never typed into the notes.
    notes_box_->setTabChangesFocus(true);

    rating_bar_->setRange(kMinRating, kMaxRating);
    rating_bar_->setSingleStep(1);
    rating_bar_->setPageStep(1);
    rating_bar_->setValue(kDefaultRating);
    // A drag in progress is no change: the value follows the thumb only when it is released.
    rating_bar_->setTracking(false);
    // The right arrow key raises the rating, the left one lowers it.
    rating_bar_->setInvertedControls(false);

    // The status line is opaque in the system's own window colour, not the window's grey.
    status_line_->setAutoFillBackground(true);
    status_line_->setPalette(QPalette());
    // It starts left of the window's edge; its text starts at the edge, so that no letter of a
    // message is cut off there.
    status_line_->setContentsMargins(std::max(0, -status_line_->x()), 0, 0, 0);
    hide_extra_button_->hide();

    set_colours(info_folder_label_, Qt::white, Qt::black);

    // The stone pictures lie behind every control.
    add_main_window_skin(client_);
}

void MainWindow::create_menus() {
    QMenuBar* bar = menuBar();
    file_menu_ = bar->addMenu(tr("File"));
    file_menu_->setObjectName(QStringLiteral("File"));
    launch_action_ = file_menu_->addAction(tr("Launch "));
    launch_action_->setObjectName(QStringLiteral("LG"));
    install_action_ = file_menu_->addAction(tr("Install Addon"));
    install_action_->setObjectName(QStringLiteral("INSTALLADDON"));
    // Quit ends the program as the close box does, with its question while a copy runs.
    file_menu_->addSeparator();
    QAction* quit = file_menu_->addAction(tr("Quit"));
    quit->setObjectName(QStringLiteral("QUIT"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcutContext(Qt::ApplicationShortcut);
    connect(quit, &QAction::triggered, this, &QWidget::close);
    // Undo and Redo of the moves, deletes and installs of this session.
    edit_menu_ = bar->addMenu(tr("Edit"));
    edit_menu_->setObjectName(QStringLiteral("EDIT"));
    edit_menu_->addAction(history_->undo_action());
    edit_menu_->addAction(history_->redo_action());
    edit_menu_->addSeparator();
    edit_menu_->addAction(find_action_);
    // The order of the lists' names; and the preview of the add-on shown.
    QMenu* view = bar->addMenu(tr("View"));
    view->setObjectName(QStringLiteral("VIEW"));
    create_view_menu(view);
    setup_action_ = bar->addAction(tr("Setup"));
    setup_action_->setObjectName(QStringLiteral("Options"));
    help_menu_ = bar->addMenu(tr("Help"));
    help_menu_->setObjectName(QStringLiteral("d"));
    about_action_ = help_menu_->addAction(tr("About"));
    about_action_->setObjectName(QStringLiteral("About"));
    whats_new_action_ = help_menu_->addAction(tr("Whats New?"));
    whats_new_action_->setObjectName(QStringLiteral("WN"));
    remove_all_action_ = bar->addAction(tr("Remove All Files"));
    remove_all_action_->setObjectName(QStringLiteral("RAF"));
    // F10 or a lone Alt leads into the bar.
    MenuBarKeys::give_to(bar);
}

void MainWindow::set_tab_order() {
    // The scroll bar takes the focus from the keyboard like every other control.
    rating_bar_->setFocusPolicy(Qt::StrongFocus);
    QWidget* const order[] = {
        activate_button_,    unactivate_button_,  delete_active_button_, delete_disabled_button_, type_buttons_[0], type_buttons_[1],
        type_buttons_[2],  type_buttons_[3],  disabled_list_,               active_list_,                   rating_bar_,        notes_box_,
        erase_info_button_,         info_folder_field_,              show_extra_button_,         hide_extra_button_,
    };
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    // The extra options row starts out of sight, and takes no focus while it is.
    info_folder_field_->setFocusPolicy(Qt::NoFocus);
    activate_button_->setFocus();
}

}  // namespace kitvane
