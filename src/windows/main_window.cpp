#include "windows/main_window.h"

#include "platform/path_bytes.h"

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
// The longest info folder text the field shows whole.
constexpr qsizetype kLongestShownInfoFolder = 1 << 16;
// The start of such a text that a tool tip names.
constexpr qsizetype kLongestNamedInfoFolder = 1024;

// The notes box separates lines with a bare line feed; the notes themselves, like every text
// the program stores, end their lines with CR LF.
QString notes_from_box(const QString& text) {
    QString notes = text;
    notes.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return notes;
}

// The files the start-up found but could not read, and left as they were.
QString unreadable_files_text(const QStringList& failures) {
    return QStringLiteral("These files could not be read and were left as they are; Kitvane starts without "
                          "them:\n") + failures.join(QLatin1Char('\n'));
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
    set_accessible_names();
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
    status_text_ = result.status_text;
    if (!result.unreadable_files.isEmpty())
        dialogs_.error(this, unreadable_files_text(result.unreadable_files));
    show_status();
    for (int i = 0; i < kTypeCount; ++i)
        set_type_caption(i, result.type_captions[std::size_t(i)]);
    launch_action_->setText(literal_caption(result.launch_caption));
    show_type(result.type_to_show);
}

void MainWindow::show_type(int n) {
    if (n < 1 || n > kTypeCount)
        return;
    workspace_.show_type(n);
    const TypeView view = settings_.type_view(n);
    setWindowTitle(caption_start(view.window_caption));
    install_action_->setText(literal_caption(view.install_caption));
}

void MainWindow::apply_options() {
    for (int n = 1; n <= kTypeCount; ++n)
        set_type_caption(n - 1, settings_.type(n).name);
    show_type(1);
}

// A type button shows the type's name as it stands; screen readers hear which type it is too,
// since two types may share a name and a first run leaves every button blank.
void MainWindow::set_type_caption(int index, const QString& name) {
    QPushButton* button = type_buttons_[std::size_t(index)];
    button->setText(literal_caption(name));
    const QString type = QStringLiteral("Add-on type %1").arg(index + 1);
    button->setAccessibleName(name.isEmpty() ? type : type + QStringLiteral(": ") + name);
}

void MainWindow::set_accessible_names() {
    for (int i = 0; i < kTypeCount; ++i)
        set_type_caption(i, QString());
    disabled_list_->setAccessibleName(QStringLiteral("Disabled add-ons"));
    active_list_->setAccessibleName(QStringLiteral("Active add-ons"));
    notes_box_->setAccessibleName(QStringLiteral("Add-on notes"));
    rating_bar_->setAccessibleName(QStringLiteral("Rating"));
    show_extra_button_->setAccessibleName(QStringLiteral("Show extra options"));
    hide_extra_button_->setAccessibleName(QStringLiteral("Hide extra options"));
    info_folder_field_->setAccessibleName(QStringLiteral("Add-on info folder"));
}

// The two buttons stand in one place: the focus goes from the one hidden to the one shown, so
// that a second press of the same key toggles back.
void MainWindow::show_extra_options() {
    const bool had_focus = show_extra_button_->hasFocus();
    hide_extra_button_->show();
    if (had_focus)
        hide_extra_button_->setFocus(Qt::OtherFocusReason);
    show_extra_button_->hide();
    set_outer_height(kOuterHeightShown);
}

void MainWindow::hide_extra_options() {
    const bool had_focus = hide_extra_button_->hasFocus();
    show_extra_button_->show();
    if (had_focus)
        show_extra_button_->setFocus(Qt::OtherFocusReason);
    hide_extra_button_->hide();
    set_outer_height(kOuterHeightHidden);
}

void MainWindow::set_outer_height(int outer_twips) { client_->setFixedHeight(client_height_for_outer(outer_twips)); }

void MainWindow::connect_handlers() {
    InfoPane& pane = workspace_.info_pane();
    for (int i = 0; i < kTypeCount; ++i)
        connect(type_buttons_[std::size_t(i)], &QPushButton::clicked, this, [this, i] { show_type(i + 1); });
    for (FileListView* view : {active_list_, disabled_list_}) {
        connect(view, &FileListView::picked, this, [this, view] { show_picked(view); });
        AddonList& list = view->list();
        connect(&list, &AddonList::selection_changed, this, [this, &list] { list_selection_changed(list); });
        connect(&list, &AddonList::changed, this, &MainWindow::vanished_addon_back);
        connect(&list, &AddonList::name_joined, this, &MainWindow::vanished_addon_back);
    }
    connect(erase_info_button_, &QPushButton::clicked, this, [this, &pane] {
        AddonList& disabled = workspace_.disabled_list();
        AddonList& active = workspace_.active_list();
        pane.erase_info(disabled, active);
        // The pane ends on the last list it showed a selection of.
        if (!active.selection().isEmpty())
            follow_with_pane(active);
        else if (!disabled.selection().isEmpty())
            follow_with_pane(disabled);
    });
    const auto delete_disabled = [this] { delete_addon(&Workspace::delete_disabled, QStringLiteral("disabled")); };
    const auto delete_active = [this] { delete_addon(&Workspace::delete_active, QStringLiteral("active")); };
    connect(activate_button_, &QPushButton::clicked, this, &MainWindow::activate);
    connect(unactivate_button_, &QPushButton::clicked, this, &MainWindow::unactivate);
    connect(delete_disabled_button_, &QPushButton::clicked, this, delete_disabled);
    connect(delete_active_button_, &QPushButton::clicked, this, delete_active);
    // A double click or Enter on a name moves it to the other list; the Delete key asks what the
    // list's delete button asks.
    connect(disabled_list_, &FileListView::chosen, this, &MainWindow::activate);
    connect(active_list_, &FileListView::chosen, this, &MainWindow::unactivate);
    connect(disabled_list_, &FileListView::delete_pressed, this, delete_disabled);
    connect(active_list_, &FileListView::delete_pressed, this, delete_active);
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
//
// A line edit lays its whole text out at every change, at some forty bytes a character, so a
// text far longer than any folder name (a damaged KVSET.KVD) would take gigabytes to show. Such
// a text is shown cut, and the field is read-only while it shows it, so that no keystroke puts
// the cut text in place of the whole one, which the workspace keeps.
void MainWindow::bind_info_folder() {
    show_info_folder(workspace_.info_folder());
    connect(info_folder_field_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!showing_info_folder_)
            (void)workspace_.set_info_folder(text);
        show_info_folder_state();
    });
    connect(&workspace_, &Workspace::info_folder_changed, this, &MainWindow::show_info_folder);
    connect(&workspace_, &Workspace::info_folder_not_written, this,
            [this](const QString& message) { dialogs_.error(this, message); });
    show_info_folder_state();
}

QColor MainWindow::error_colour(const QPalette& palette) {
    // Dark red on a light background, light red on a dark one.
    return palette.color(QPalette::Base).lightness() < 128 ? QColor(0xFF, 0x70, 0x70) : QColor(0xC0, 0x00, 0x00);
}

void MainWindow::show_info_folder_state() {
    const InfoPane& pane = workspace_.info_pane();
    if (pane.info_folder_exists()) {
        info_folder_field_->setPalette(QPalette());
        info_folder_field_->setToolTip(QString());
        return;
    }
    QPalette error;
    error.setColor(QPalette::Text, error_colour(QApplication::palette(info_folder_field_)));
    info_folder_field_->setPalette(error);
    // A tool tip lays its text out whole: a text too long to be shown whole in the field is
    // named by its start.
    QString folder = pane.info_folder();
    if (folder.size() > kLongestShownInfoFolder)
        folder = folder.left(kLongestNamedInfoFolder) + QStringLiteral("\u2026");
    info_folder_field_->setToolTip(
        folder.isEmpty()
            ? QStringLiteral("No folder is given: ratings and notes are not being saved.")
            : QStringLiteral("The folder %1 does not exist: ratings and notes are not being saved.").arg(folder));
}

// A shown add-on that had left both folders and is listed again (another program moved it
// there a moment later, or it came back) is not highlighted: the pane shows none.
void MainWindow::vanished_addon_back() {
    if (vanished_addon_.isEmpty() ||
        (!workspace_.active_list().lists(vanished_addon_) && !workspace_.disabled_list().lists(vanished_addon_)))
        return;
    vanished_addon_.clear();
    workspace_.info_pane().show_nothing();
    show_status();
}

void MainWindow::follow_with_pane(AddonList& list) {
    pane_list_ = &list;
    pane_folder_ = list.folder();
}

void MainWindow::show_picked(FileListView* view) {
    follow_with_pane(view->list());
    workspace_.info_pane().show_info(view->list());
}

// The highlight and the shown add-on never disagree silently: when the list the pane shows from
// highlights another name the pane shows that one, and when a refresh, a move or another folder
// leaves it without one the pane shows none. An add-on whose file left both folders (another
// program removed it) stays shown, its notes and rating still its own, and the status line says
// that it is gone.
void MainWindow::list_selection_changed(AddonList& list) {
    if (&list != pane_list_)
        return;
    InfoPane& pane = workspace_.info_pane();
    if (!list.selection().isEmpty()) {
        if (pane.shown_addon() != list.selection())
            pane.show_info(list);
        return;
    }
    const std::optional<QString> shown = pane.shown_addon();
    if (shown && list.folder() == pane_folder_ && !workspace_.active_list().lists(*shown) &&
        !workspace_.disabled_list().lists(*shown)) {
        vanished_addon_ = *shown;
        show_status();
        return;
    }
    pane.show_nothing();
}

void MainWindow::show_info_folder(const QString& text) {
    const bool too_long = text.size() > kLongestShownInfoFolder;
    info_folder_field_->setReadOnly(too_long);
    info_folder_field_->setToolTip(
        too_long ? QStringLiteral("The info folder text is %1 characters long: only its start is shown, and it "
                                  "cannot be changed here.").arg(text.size())
                 : QString());
    const QString shown = too_long ? text.left(kLongestShownInfoFolder) : text;
    if (info_folder_field_->text() == shown)
        return;
    showing_info_folder_ = true;
    info_folder_field_->setText(shown);
    showing_info_folder_ = false;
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
        if (typing_notes_ || notes_from_box(notes_box_->toPlainText()) == notes)
            return;  // the box shows these notes already (the user typed them)
        showing_notes_ = true;
        notes_box_->setPlainText(notes);
        showing_notes_ = false;
    });
    connect(notes_box_, &QPlainTextEdit::textChanged, this, &MainWindow::notes_typed);
    // A save that fails shows no box; the status line says so until a save succeeds again. Its
    // texts begin with a blank, as the welcome does.
    connect(&pane, &InfoPane::info_saved, this, [this](const Status& status) {
        notes_not_saved_ = status.ok() ? QString() : QStringLiteral(" Notes not saved: ") + status.message();
        show_status();
    });
    connect(&pane, &InfoPane::shown_addon_changed, this, [this] {
        vanished_addon_.clear();
        show_status();
    });
}

// The status line: a failed save first, then a shown add-on that left both folders, else the
// start-up's text.
void MainWindow::show_status() {
    if (!notes_not_saved_.isEmpty())
        status_line_->setText(notes_not_saved_);
    else if (!vanished_addon_.isEmpty())
        status_line_->setText(QStringLiteral(" %1 is no longer in either add-on folder; its notes and rating are still "
                                             "shown and kept.").arg(shown_text(vanished_addon_)));
    else
        status_line_->setText(status_text_);
}

void MainWindow::notes_typed() {
    if (showing_notes_)
        return;
    typing_notes_ = true;
    workspace_.info_pane().set_notes(notes_from_box(notes_box_->toPlainText()));
    typing_notes_ = false;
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
        if (!go_on_with(this, file.fileName(), workspace_.deleted_addons(), dialogs_))
            continue;
        if (const InstallResult installed = workspace_.install(path, target.folder()); !installed.status)
            problems.push_back(installed.status.message());
    }
    workspace_.disabled_list().refresh();
    workspace_.active_list().refresh();
    if (!problems.isEmpty())
        dialogs_.error(this, QStringLiteral("Not everything dropped was installed.\n\n") + problems.join(QLatin1Char('\n')));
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
    if (!go_on_with(this, workspace_.disabled_list().selection(), workspace_.deleted_addons(), dialogs_))
        return;
    report(workspace_.activate(), QStringLiteral("disabled"));
}

void MainWindow::unactivate() { report(workspace_.folders().unactivate(), QStringLiteral("active")); }

void MainWindow::delete_addon(Outcome (Workspace::*operation)(bool remember, bool for_good), const QString& which) {
    // Yes puts the add-on on the deleted add-ons list once it is deleted.
    const bool remember = dialogs_.ask_yes_no(this, kDeleteWarningTitle, kDeleteWarningText);
    Outcome outcome = (workspace_.*operation)(remember, false);
    if (outcome.kind == Outcome::Kind::TrashRefused) {
        // The add-on could not be had back from the trash: deleting it is the user's call.
        if (!dialogs_.ask_yes_no(this, app_title(), QStringLiteral("The trash cannot take %1: %2. Delete it for good?")
                                                  .arg(outcome.name, outcome.reason)))
            return;  // No keeps it
        outcome = (workspace_.*operation)(remember, true);
    }
    report(outcome, which);
}

void MainWindow::launch_game() { report(workspace_.folders().launch_game(), QString()); }

// Puts what an operation on the list of `which` add-ons did into the generic error box.
void MainWindow::report(const Outcome& outcome, const QString& which) {
    switch (outcome.kind) {
    case Outcome::Kind::Done:
        return;
    case Outcome::Kind::NothingSelected:
        dialogs_.error(this, QStringLiteral("No add-on is selected in the list of %1 add-ons.").arg(which));
        return;
    case Outcome::Kind::NoFolder: {
        // The list the operation works on where it lacks the folder, else the other one.
        const bool active = which == QLatin1String("active");
        const AddonList& own = active ? workspace_.active_list() : workspace_.disabled_list();
        const QString named = own.folder().isEmpty() == active ? QStringLiteral("active") : QStringLiteral("disabled");
        dialogs_.error(this, QStringLiteral("No folder is set for the list of %1 add-ons. Choose the folders in Setup.").arg(named));
        return;
    }
    case Outcome::Kind::TrashRefused:
        dialogs_.error(this, QStringLiteral("The trash cannot take %1: %2.").arg(outcome.name, outcome.reason));
        return;
    case Outcome::Kind::NoApplicationPath:
        dialogs_.error(this, QStringLiteral("Cannot start the game: no application path is set (Setup)."));
        return;
    case Outcome::Kind::NoProgramNamed:
        dialogs_.error(this, QStringLiteral("Cannot start the game: the application path %1 names no program.")
                           .arg(settings_.application_path()));
        return;
    case Outcome::Kind::Failed:
        dialogs_.error(this, outcome.status.message());
        return;
    }
}

void MainWindow::remove_all_files() {
    const ProgramFiles::RemoveResult removed = workspace_.remove_all_files();
    if (!removed.status)
        dialogs_.error(this, removed.status.message());
    else
        dialogs_.inform(this, removed.message);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The info folder may have come or gone while the user was elsewhere; a new palette may
    // need another error colour.
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::PaletteChange)
        show_info_folder_state();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The last change of the notes is on the disk before the window goes.
    workspace_.info_pane().flush();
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
