#include "windows/main_window.h"

#include "windows/already_tried.h"
#include "windows/list_drops.h"
#include "windows/widgets/app_icon.h"
#include "windows/app_info.h"
#include "windows/widgets/caption_text.h"
#include "windows/widgets/file_list_view.h"
#include "windows/welcome_window.h"
#include "windows/options_window.h"
#include "windows/widgets/twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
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

const QString kDeleteWarningTitle = QStringLiteral("Add TO Deleted Addons list?");
const QString kDeleteWarningText = QStringLiteral(
    "Do you wish to add this addon to your 'deleted addons' list. If you disliked this addon you may find "
    "this feature useful because if you ever try to enable this addon again, Kitvane will warn you you have "
    "already tried this addon.");

}  // namespace

MainWindow::MainWindow(Settings& settings, Workspace& workspace, Dialogs& dialogs, ProgramStarter& starter,
                       Registry& registry, QWidget* parent)
    : QMainWindow(parent),
      settings_(settings),
      workspace_(workspace),
      dialogs_(dialogs),
      starter_(starter),
      registry_(registry) {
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

    bind_info_folder();
    connect_info_pane();
    connect_handlers();
    take_drops();

    // Made last, so that a search of this window's controls by name finds its own first.
    options_ = new OptionsWindow(settings_, workspace_.program_files(), dialogs_, this);
    connect(options_, &OptionsWindow::applied, this, &MainWindow::apply_options);
}

MainWindow::~MainWindow() = default;

int MainWindow::client_height_for_outer(int outer_twips) { return px(outer_twips - kOuterAllowance); }

StartUpResult MainWindow::load() {
    StartUpResult result = workspace_.start_up();
    show_start_up(result);
    return result;
}

void MainWindow::show_start_up(const StartUpResult& result) {
    if (result.first_run) {
        // The welcome window sets the info folder; everything else stays as it was created.
        WelcomeWindow::open(this, workspace_);
        return;
    }
    status_line_->setText(result.status_text);
    for (int i = 0; i < kTypeCount; ++i)
        type_buttons_[std::size_t(i)]->setText(literal_caption(result.type_captions[std::size_t(i)]));
    launch_action_->setText(literal_caption(result.launch_caption));
    show_type(result.type_to_show);
}

void MainWindow::show_type(int n) {
    if (n < 1 || n > kTypeCount)
        return;
    workspace_.show_type(n);
    const TypeView view = settings_.type_view(n);
    setWindowTitle(view.window_caption);
    install_action_->setText(literal_caption(view.install_caption));
}

void MainWindow::apply_options() {
    for (int n = 1; n <= kTypeCount; ++n)
        type_buttons_[std::size_t(n - 1)]->setText(literal_caption(settings_.type(n).name));
    show_type(1);
}

void MainWindow::show_extra_options() {
    hide_extra_button_->show();
    show_extra_button_->hide();
    set_outer_height(kOuterHeightShown);
}

void MainWindow::hide_extra_options() {
    hide_extra_button_->hide();
    show_extra_button_->show();
    set_outer_height(kOuterHeightHidden);
}

void MainWindow::set_outer_height(int outer_twips) { client_->setFixedHeight(client_height_for_outer(outer_twips)); }

void MainWindow::connect_handlers() {
    InfoPane& pane = workspace_.info_pane();
    for (int i = 0; i < kTypeCount; ++i)
        connect(type_buttons_[std::size_t(i)], &QPushButton::clicked, this, [this, i] { show_type(i + 1); });
    connect(active_list_, &FileListView::picked, this, [this, &pane] { pane.show_info(workspace_.active_list()); });
    connect(disabled_list_, &FileListView::picked, this, [this, &pane] { pane.show_info(workspace_.disabled_list()); });
    connect(erase_info_button_, &QPushButton::clicked, this,
            [this, &pane] { pane.erase_info(workspace_.disabled_list(), workspace_.active_list()); });
    connect(activate_button_, &QPushButton::clicked, this, &MainWindow::activate);
    connect(unactivate_button_, &QPushButton::clicked, this, &MainWindow::unactivate);
    connect(delete_disabled_button_, &QPushButton::clicked, this,
            [this] { delete_addon(&Workspace::delete_disabled, QStringLiteral("disabled")); });
    connect(delete_active_button_, &QPushButton::clicked, this,
            [this] { delete_addon(&Workspace::delete_active, QStringLiteral("active")); });
    connect(show_extra_button_, &QPushButton::clicked, this, &MainWindow::show_extra_options);
    connect(hide_extra_button_, &QPushButton::clicked, this, &MainWindow::hide_extra_options);

    connect(launch_action_, &QAction::triggered, this, &MainWindow::launch_game);
    connect(install_action_, &QAction::triggered, this, &MainWindow::open_install);
    connect(setup_action_, &QAction::triggered, this, &MainWindow::open_options);
    connect(about_action_, &QAction::triggered, this, &MainWindow::open_about);
    connect(whats_new_action_, &QAction::triggered, this, &MainWindow::open_whats_new);
    connect(remove_all_action_, &QAction::triggered, this, &MainWindow::remove_all_files);
}

// The field shows the workspace's info folder text and sets it as the user types; a write of
// KVSET.KVD that fails, whoever changed the text, goes to the generic error box.
void MainWindow::bind_info_folder() {
    info_folder_field_->setText(workspace_.info_folder());
    connect(info_folder_field_, &QLineEdit::textChanged, this,
            [this](const QString& text) { (void)workspace_.set_info_folder(text); });
    connect(&workspace_, &Workspace::info_folder_changed, this, [this](const QString& text) {
        if (info_folder_field_->text() != text)
            info_folder_field_->setText(text);
    });
    connect(&workspace_, &Workspace::info_folder_not_written, this,
            [this](const QString& message) { dialogs_.error(message); });
}

void MainWindow::connect_info_pane() {
    InfoPane& pane = workspace_.info_pane();
    connect(&pane, &InfoPane::pane_caption_changed, this,
            [this](const QString& caption) { info_frame_->setTitle(literal_caption(caption)); });
    connect(&pane, &InfoPane::rating_caption_changed, this,
            [this](const QString& caption) { rating_frame_->setTitle(caption); });
    connect(&pane, &InfoPane::rating_set, rating_bar_, &QScrollBar::setValue);
    connect(rating_bar_, &QScrollBar::valueChanged, &pane, &InfoPane::set_rating);
    connect(&pane, &InfoPane::notes_set, this, [this](const QString& notes) {
        if (notes_from_box(notes_box_->toPlainText()) == notes)
            return;  // the box shows these notes already (the user typed them)
        showing_notes_ = true;
        notes_box_->setPlainText(notes);
        showing_notes_ = false;
    });
    connect(notes_box_, &QPlainTextEdit::textChanged, this, &MainWindow::notes_typed);
}

void MainWindow::notes_typed() {
    if (!showing_notes_)
        workspace_.info_pane().set_notes(notes_from_box(notes_box_->toPlainText()));
}

void MainWindow::take_drops() {
    for (FileListView* view : {disabled_list_, active_list_}) {
        auto* drops = new ListDrops(view);
        AddonList& target = view->list();
        // Handled once the drop is over, so that no box opens while the other program waits.
        connect(drops, &ListDrops::urls_dropped, this,
                [this, &target](const QList<QUrl>& urls) { install_dropped(target, urls); }, Qt::QueuedConnection);
        connect(drops, &ListDrops::name_dropped, this,
                [this, &target](const QString& folder, const QString& name) { move_dropped(target, folder, name); },
                Qt::QueuedConnection);
    }
}

void MainWindow::install_dropped(AddonList& target, const QList<QUrl>& urls) {
    QStringList problems;
    for (const QUrl& url : urls) {
        const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
        const QFileInfo file(path);
        if (path.isEmpty() || !file.exists()) {
            problems.push_back(QStringLiteral("%1 is not a file.").arg(path.isEmpty() ? url.toDisplayString() : path));
            continue;
        }
        if (file.isDir()) {
            problems.push_back(QStringLiteral("%1 is a folder: only files can be installed.").arg(path));
            continue;
        }
        if (!file.isFile()) {
            problems.push_back(QStringLiteral("%1 is not a file.").arg(path));
            continue;
        }
        if (!go_on_with(file.fileName(), workspace_.deleted_addons(), dialogs_))
            continue;
        if (const InstallResult installed = workspace_.install(path, target.folder()); !installed.status)
            problems.push_back(installed.status.message());
    }
    workspace_.disabled_list().refresh();
    workspace_.active_list().refresh();
    if (!problems.isEmpty())
        dialogs_.error(QStringLiteral("Not everything dropped was installed.\n\n") + problems.join(QLatin1Char('\n')));
}

void MainWindow::move_dropped(AddonList& target, const QString& folder, const QString& name) {
    const bool activating = &target == &workspace_.active_list();
    AddonList& source = activating ? workspace_.disabled_list() : workspace_.active_list();
    if (folder != source.folder() || !source.select(name))
        return;  // the list has moved on since the drag began
    if (activating)
        activate();
    else
        unactivate();
}

void MainWindow::activate() {
    if (!go_on_with(workspace_.disabled_list().selection(), workspace_.deleted_addons(), dialogs_))
        return;
    report(workspace_.activate(), QStringLiteral("disabled"));
}

void MainWindow::unactivate() { report(workspace_.folders().unactivate(), QStringLiteral("active")); }

void MainWindow::delete_addon(Outcome (Workspace::*operation)(bool remember), const QString& which) {
    // Yes puts the add-on on the deleted add-ons list once it is deleted.
    const bool remember = dialogs_.ask_yes_no(kDeleteWarningTitle, kDeleteWarningText);
    report((workspace_.*operation)(remember), which);
}

void MainWindow::launch_game() { report(workspace_.folders().launch_game(), QString()); }

// Puts what an operation on the list of `which` add-ons did into the generic error box.
void MainWindow::report(const Outcome& outcome, const QString& which) {
    switch (outcome.kind) {
    case Outcome::Kind::Done:
        return;
    case Outcome::Kind::NothingSelected:
        dialogs_.error(QStringLiteral("No add-on is selected in the list of %1 add-ons.").arg(which));
        return;
    case Outcome::Kind::NoApplicationPath:
        dialogs_.error(QStringLiteral("Cannot start the game: no application path is set (Setup)."));
        return;
    case Outcome::Kind::NoProgramNamed:
        dialogs_.error(QStringLiteral("Cannot start the game: the application path %1 names no program.")
                           .arg(settings_.application_path()));
        return;
    case Outcome::Kind::Failed:
        dialogs_.error(outcome.status.message());
        return;
    }
}

void MainWindow::remove_all_files() {
    const ProgramFiles::RemoveResult removed = workspace_.remove_all_files();
    if (!removed.status)
        dialogs_.error(removed.status.message());
    else
        dialogs_.inform(removed.message);
}

void MainWindow::closeEvent(QCloseEvent* event) {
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
