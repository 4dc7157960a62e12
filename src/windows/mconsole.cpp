#include "windows/mconsole.h"

#include "windows/app_icon.h"
#include "windows/app_info.h"
#include "windows/caption_text.h"
#include "windows/file_list_view.h"
#include "windows/ftime.h"
#include "windows/optionsd.h"
#include "windows/twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace kitvane {

namespace {

constexpr int kClientWidth = 10815;
constexpr int kClientHeight = 8010;
// Outer heights of the window with the extra options row hidden and shown.
constexpr int kOuterHeightHidden = 8745;
constexpr int kOuterHeightShown = 9300;
// What the outer height counts beyond the client area: caption, menu bar and borders.
constexpr int kOuterAllowance = kOuterHeightHidden - kClientHeight;

// The notes box separates lines with a bare line feed; the notes themselves, like every text
// the program stores, end their lines with CR LF.
QString notes_from_box(const QString& text) {
    QString notes = text;
    notes.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return notes;
}

}  // namespace

MCONSOLE::MCONSOLE(Settings& settings, ProgramFiles& files, Dialogs& dialogs, ProgramStarter& starter,
                   Registry& registry, QWidget* parent)
    : QMainWindow(parent),
      settings_(settings),
      files_(files),
      dialogs_(dialogs),
      starter_(starter),
      registry_(registry),
      folders_(active_, disabled_, settings_, dialogs_, starter_) {
    setObjectName(QStringLiteral("MCONSOLE"));
    setWindowTitle(app_title());
    setWindowIcon(kitvane_icon());
    // A fixed single border: a caption with the close box, no minimize or maximize box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    create_controls();
    lay_out_controls();
    create_menus();
    set_tab_order();

    client_->setFixedSize(px(kClientWidth), px(kClientHeight));
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    pane_.set_info_folder(aip_->text());
    connect_info_pane();
    connect_handlers();

    // Made last, so that a search of this window's controls by name finds its own first.
    options_ = new OPTIONSD(settings_, files_, dialogs_, this);
    connect(options_, &OPTIONSD::applied, this, &MCONSOLE::apply_options);
}

MCONSOLE::~MCONSOLE() = default;

int MCONSOLE::client_height_for_outer(int outer_twips) { return px(outer_twips - kOuterAllowance); }

StartUpResult MCONSOLE::load() {
    StartUpResult result = start_up(files_, settings_);
    if (result.first_run) {
        // The welcome window sets the info folder; everything else stays as it was created.
        FTIME::open(this, *aip_, files_);
        return result;
    }
    aip_->setText(result.info_folder);
    INFOBAR_->setText(result.status_text);
    for (int i = 0; i < kTypeCount; ++i)
        type_buttons_[std::size_t(i)]->setText(literal_caption(result.type_captions[std::size_t(i)]));
    LG_->setText(literal_caption(result.launch_caption));
    show_type(result.type_to_show);
    return result;
}

void MCONSOLE::show_type(int n) {
    if (n < 1 || n > kTypeCount)
        return;
    folders_.show_type_folders(n);
    const TypeView view = settings_.type_view(n);
    setWindowTitle(view.window_caption);
    INSTALLADDON_->setText(literal_caption(view.install_caption));
}

void MCONSOLE::apply_options() {
    for (int n = 1; n <= kTypeCount; ++n)
        type_buttons_[std::size_t(n - 1)]->setText(literal_caption(settings_.type(n).name));
    show_type(1);
}

void MCONSOLE::show_extra_options() {
    Command3_->show();
    Command2_->hide();
    set_outer_height(kOuterHeightShown);
}

void MCONSOLE::hide_extra_options() {
    Command3_->hide();
    Command2_->show();
    set_outer_height(kOuterHeightHidden);
}

void MCONSOLE::set_outer_height(int outer_twips) { client_->setFixedHeight(client_height_for_outer(outer_twips)); }

void MCONSOLE::connect_handlers() {
    for (int i = 0; i < kTypeCount; ++i)
        connect(type_buttons_[std::size_t(i)], &QPushButton::clicked, this, [this, i] { show_type(i + 1); });
    connect(A_, &FileListView::picked, this, [this] { pane_.show_info(active_); });
    connect(UA_, &FileListView::picked, this, [this] { pane_.show_info(disabled_); });
    connect(Command1_, &QPushButton::clicked, this, [this] { pane_.erase_info(disabled_, active_); });
    connect(ActivateAddon_, &QPushButton::clicked, this, [this] { folders_.activate(); });
    connect(Unactivateaddon_, &QPushButton::clicked, this, [this] { folders_.unactivate(); });
    connect(DELUNACTIVATEDADDON_, &QPushButton::clicked, this, [this] { folders_.delete_disabled(); });
    connect(DELACTIATEDADDON_, &QPushButton::clicked, this, [this] { folders_.delete_active(); });
    connect(Command2_, &QPushButton::clicked, this, &MCONSOLE::show_extra_options);
    connect(Command3_, &QPushButton::clicked, this, &MCONSOLE::hide_extra_options);
    connect(aip_, &QLineEdit::textChanged, this, &MCONSOLE::info_folder_changed);

    connect(LG_, &QAction::triggered, this, [this] { folders_.launch_game(); });
    connect(INSTALLADDON_, &QAction::triggered, this, &MCONSOLE::open_install);
    connect(Options_, &QAction::triggered, this, &MCONSOLE::open_options);
    connect(About_, &QAction::triggered, this, &MCONSOLE::open_about);
    connect(WN_, &QAction::triggered, this, &MCONSOLE::open_whats_new);
    connect(RAF_, &QAction::triggered, this, &MCONSOLE::remove_all_files);
}

void MCONSOLE::connect_info_pane() {
    connect(&pane_, &InfoPane::pane_caption_changed, this,
            [this](const QString& caption) { Frame1_->setTitle(literal_caption(caption)); });
    connect(&pane_, &InfoPane::rating_caption_changed, this,
            [this](const QString& caption) { RAT_->setTitle(caption); });
    connect(&pane_, &InfoPane::rating_set, HScroll1_, &QScrollBar::setValue);
    connect(HScroll1_, &QScrollBar::valueChanged, &pane_, &InfoPane::set_rating);
    connect(&pane_, &InfoPane::notes_set, this, [this](const QString& notes) {
        if (notes_from_box(AINF_->toPlainText()) == notes)
            return;  // the box shows these notes already (the user typed them)
        showing_notes_ = true;
        AINF_->setPlainText(notes);
        showing_notes_ = false;
    });
    connect(AINF_, &QPlainTextEdit::textChanged, this, &MCONSOLE::notes_typed);
}

void MCONSOLE::notes_typed() {
    if (!showing_notes_)
        pane_.set_notes(notes_from_box(AINF_->toPlainText()));
}

void MCONSOLE::info_folder_changed(const QString& text) {
    pane_.set_info_folder(text);
    if (const Status written = files_.write_info_folder(text); !written)
        dialogs_.error(written.message());
}

void MCONSOLE::remove_all_files() {
    const ProgramFiles::RemoveResult removed = files_.remove_all_files(aip_->text());
    if (!removed.status)
        dialogs_.error(removed.status.message());
    else
        dialogs_.inform(removed.message);
}

void MCONSOLE::closeEvent(QCloseEvent* event) {
    // The main window is the program: every other window goes with it.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible())
            window->close();
    }
    event->accept();
    // Queued, so that a close that comes before the program's event loop has started (the
    // window appears just before it) still ends the program once the loop runs.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

}  // namespace kitvane
