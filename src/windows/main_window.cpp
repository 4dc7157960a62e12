#include "windows/main_window.h"

#include "platform/file_path.h"
#include "platform/path_bytes.h"

#include "windows/already_tried.h"
#include "windows/install_window.h"
#include "windows/list_drops.h"
#include "windows/widgets/after_first_paint.h"
#include "windows/widgets/app_icon.h"
#include "windows/app_info.h"
#include "windows/widgets/caption_text.h"
#include "windows/widgets/elided_title.h"
#include "windows/widgets/file_list_view.h"
#include "windows/widgets/keyboard_habits.h"
#include "windows/welcome_window.h"
#include "windows/options_window.h"
#include "windows/step_texts.h"
#include "windows/widgets/text_fit.h"
#include "windows/widgets/notes_edit.h"
#include "windows/widgets/twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>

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

// The files the start-up found but could not read, and left as they were.
QString unreadable_files_text(const QStringList& failures) {
    return QCoreApplication::translate("kitvane::MainWindow", "These files could not be read and were left as they are; Kitvane starts without "
                          "them:\n") + failures.join(QLatin1Char('\n'));
}

const char* const kSettingsNotKept = QT_TRANSLATE_NOOP("kitvane::MainWindow", "Your settings will not be kept when Kitvane closes.");

const char* const kDeleteWarningTitle = QT_TRANSLATE_NOOP("kitvane::MainWindow", "Add TO Deleted Addons list?");
const char* const kDeleteWarningText = QT_TRANSLATE_NOOP("kitvane::MainWindow",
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
    create_job_controls();
    create_find_controls();
    create_menus();
    set_tab_order();

    // The window is fitted to its screen at its tallest, with the extra options row open, so
    // that opening the row never takes it past the screen's edge; then the row is closed.
    client_->setFixedSize(px(kClientWidth), client_height_for_outer(kOuterHeightShown));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    fit_texts(this);
    set_outer_height(kOuterHeightHidden);

    bind_info_folder();
    connect_info_pane();
    connect_handlers();
    set_accessible_names();
    take_drops();
    connect_jobs();
    // Enter presses the button with the focus; a window that closes gives the keyboard back.
    KeyboardHabits::keep(this);
}

MainWindow::~MainWindow() = default;

int MainWindow::client_height_for_outer(int outer_twips) { return px(outer_twips - kOuterAllowance); }

StartUpResult MainWindow::load() {
    StartUpResult result = workspace_.start_up();
    show_start_up(result);
    return result;
}

void MainWindow::show_start_up(const StartUpResult& result, Lists lists) {
    if (result.first_run) {
        // The welcome window sets the info folder; everything else stays as it was created.
        WelcomeWindow::open(this, workspace_);
        return;
    }
    const QString cut_short = cut_short_moves_text(result);
    workspace_.set_start_up_text(cut_short.isEmpty() ? result.status_text : cut_short);
    if (!result.unreadable_files.isEmpty())
        dialogs_.error(this, unreadable_files_text(result.unreadable_files));
    for (int i = 0; i < kTypeCount; ++i)
        set_type_caption(i, result.type_captions[std::size_t(i)]);
    launch_action_->setText(literal_caption(result.launch_caption));
    if (lists == Lists::AtOnce || result.type_to_show < 1 || result.type_to_show > kTypeCount) {
        show_type(result.type_to_show);
        return;
    }
    // The caption and the menu are those of the type from the first picture on; its lists
    // follow. A type the user picks meanwhile is the one shown.
    show_type_view(result.type_to_show);
    pending_type_ = result.type_to_show;
    after_first_paint(client_, [this] {
        if (const int n = std::exchange(pending_type_, 0); n != 0)
            show_type(n);
    });
}

// What the start did with the moves the last run left cut short, in one line; empty where there
// were none.
QString MainWindow::cut_short_moves_text(const StartUpResult& result) {
    constexpr qsizetype kMostNamed = 3;
    const auto named = [](const QStringList& names) {
        QStringList shown;
        for (qsizetype i = 0; i < names.size() && i < kMostNamed; ++i)
            shown.push_back(shown_text(names[i]));
        return shown.join(QStringLiteral(", ")) + (names.size() > kMostNamed ? QStringLiteral(", \u2026") : QString());
    };
    QStringList parts;
    if (const int n = int(result.moves_finished.size()); n > 0)
        parts.push_back((n == 1 ? tr("Finished a move cut short when Kitvane last ended: %1.")
                                : tr("Finished %n moves cut short when Kitvane last ended: %1.", nullptr, n))
                            .arg(named(result.moves_finished)));
    if (const int n = int(result.moves_left_in_both.size()); n > 0)
        parts.push_back((n == 1 ? tr("A move cut short left an add-on in both folders, its copy not the same as the original: %1.")
                                : tr("Moves cut short left %n add-ons in both folders, their copies not the same as the originals: %1.",
                                     nullptr, n))
                            .arg(named(result.moves_left_in_both)));
    if (const int n = result.move_notes_unreadable; n > 0)
        parts.push_back(n == 1 ? tr("A note of a move cut short could not be read; no file was changed for it.")
                               : tr("%n notes of moves cut short could not be read; no file was changed for them.", nullptr, n));
    return parts.isEmpty() ? QString() : QLatin1Char(' ') + parts.join(QLatin1Char(' '));
}

void MainWindow::show_type(int n) {
    if (n < 1 || n > kTypeCount)
        return;
    pending_type_ = 0;
    workspace_.show_type(n);
    show_type_view(n);
}

void MainWindow::show_type_view(int n) {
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
    const QString type = tr("Add-on type %1").arg(index + 1);
    button->setAccessibleName(name.isEmpty() ? type : type + QStringLiteral(": ") + name);
}

void MainWindow::set_accessible_names() {
    for (int i = 0; i < kTypeCount; ++i)
        set_type_caption(i, QString());
    disabled_list_->setAccessibleName(tr("Disabled add-ons"));
    active_list_->setAccessibleName(tr("Active add-ons"));
    notes_box_->setAccessibleName(tr("Add-on notes"));
    rating_bar_->setAccessibleName(tr("Rating"));
    show_extra_button_->setAccessibleName(tr("Show extra options"));
    hide_extra_button_->setAccessibleName(tr("Hide extra options"));
    info_folder_field_->setAccessibleName(tr("Add-on info folder"));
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
    keep_on_screen(this);
    info_folder_field_->setFocusPolicy(Qt::StrongFocus);
}

// The row below the window's edge takes no focus: a key typed there would change a text nobody
// sees.
void MainWindow::hide_extra_options() {
    const bool had_focus = hide_extra_button_->hasFocus() || info_folder_field_->hasFocus();
    info_folder_field_->setFocusPolicy(Qt::NoFocus);
    show_extra_button_->show();
    if (had_focus)
        show_extra_button_->setFocus(Qt::OtherFocusReason);
    hide_extra_button_->hide();
    set_outer_height(kOuterHeightHidden);
}

void MainWindow::set_outer_height(int outer_twips) {
    client_->setFixedHeight(scaled(this, client_height_for_outer(outer_twips)));
}

void MainWindow::connect_handlers() {
    for (int i = 0; i < kTypeCount; ++i)
        connect(type_buttons_[std::size_t(i)], &QPushButton::clicked, this, [this, i] { show_type(i + 1); });
    for (const Side side : {Side::Disabled, Side::Active}) {
        FileListView* view = list_view(side);
        connect(view, &FileListView::picked, this, [this, side] { workspace_.pick(side); });
        // A double click or Enter on a name moves it to the other list; the Delete key asks what
        // the list's delete button asks.
        connect(view, &FileListView::chosen, this, [this, side] { move(side); });
        connect(view, &FileListView::delete_pressed, this, [this, side] { delete_addon(side); });
    }
    connect(erase_info_button_, &QPushButton::clicked, this, [this] { workspace_.erase_info(); });
    connect(activate_button_, &QPushButton::clicked, this, [this] { move(Side::Disabled); });
    connect(unactivate_button_, &QPushButton::clicked, this, [this] { move(Side::Active); });
    connect(delete_disabled_button_, &QPushButton::clicked, this, [this] { delete_addon(Side::Disabled); });
    connect(delete_active_button_, &QPushButton::clicked, this, [this] { delete_addon(Side::Active); });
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
        (void)workspace_.set_info_folder(text);
        show_info_folder_state();
    });
    connect(&workspace_, &Workspace::info_folder_changed, this, &MainWindow::show_info_folder);
    connect(&workspace_.info_pane(), &InfoPane::info_folder_checked, this, &MainWindow::show_info_folder_found);
    // Where the program's own folder cannot take its files (a read-only home), the user is told
    // so once, with what it means, and not again at every keystroke in the field.
    connect(&workspace_, &Workspace::info_folder_not_written, this, [this, told = false](const QString& message) mutable {
        const Status& place = workspace_.program_files().place_problem();
        if (place.ok() || message != place.message()) {
            dialogs_.error(this, message);
            return;
        }
        if (!std::exchange(told, true))
            dialogs_.error(this, message + QLatin1Char(' ') + tr(kSettingsNotKept));
    });
    show_info_folder_state();
}

QColor MainWindow::error_colour(const QPalette& palette) {
    // Dark red on a light background, light red on a dark one.
    return palette.color(QPalette::Base).lightness() < 128 ? QColor(0xFF, 0x70, 0x70) : QColor(0xC0, 0x00, 0x00);
}

// Whether the folder is there is asked away from the window's thread (a network folder that no
// longer answers would hold the window): the field shows the answer when it comes.
void MainWindow::show_info_folder_state() { workspace_.info_pane().check_info_folder(); }

void MainWindow::show_info_folder_found(bool exists) {
    const InfoPane& pane = workspace_.info_pane();
    if (exists) {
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
            ? tr("No folder is given: ratings and notes are not being saved.")
            : tr("The folder %1 does not exist: ratings and notes are not being saved.").arg(folder));
}

void MainWindow::show_info_folder(const QString& text) {
    const bool too_long = text.size() > kLongestShownInfoFolder;
    info_folder_field_->setReadOnly(too_long);
    info_folder_field_->setToolTip(
        too_long ? tr("The info folder text is %1 characters long: only its start is shown, and it "
                                  "cannot be changed here.").arg(text.size())
                 : QString());
    const QString shown = too_long ? text.left(kLongestShownInfoFolder) : text;
    if (info_folder_field_->text() == shown)
        return;
    {
        // The workspace has this text already: it is shown, not typed.
        const QSignalBlocker shown_only(info_folder_field_);
        info_folder_field_->setText(shown);
    }
    show_info_folder_state();
}

void MainWindow::connect_info_pane() {
    InfoPane& pane = workspace_.info_pane();
    connect(&pane, &InfoPane::pane_caption_changed, this,
            [this](const QString& caption) { set_elided_title(info_frame_, caption); });
    connect(&pane, &InfoPane::rating_caption_changed, this,
            [this](const QString& caption) { rating_frame_->setTitle(caption); });
    connect(&pane, &InfoPane::rating_set, rating_bar_, &QScrollBar::setValue);
    connect(rating_bar_, &QScrollBar::valueChanged, this, [this](int value) {
        InfoPane& shown = workspace_.info_pane();
        shown.set_rating(value);
        if (shown.loading()) {
            // Refused while the add-on's info is read: the bar goes back to the pane's rating.
            const QSignalBlocker shown_only(rating_bar_);
            rating_bar_->setValue(shown.rating());
        }
    });
    // Notes shown by the pane go into the box as they are; notes typed into the box go to the
    // pane, which does not hand them back.
    connect(&pane, &InfoPane::notes_set, this, [this](const QString& notes) {
        const QSignalBlocker shown_only(notes_box_);
        notes_box_->show_notes(notes);
    });
    connect(notes_box_, &QPlainTextEdit::textChanged, this,
            [this] { workspace_.info_pane().type_notes(notes_box_->notes()); });
    connect(&pane, &InfoPane::shown_addon_changed, this, &MainWindow::show_input_state);
    connect(&pane, &InfoPane::cut_changed, this, &MainWindow::show_input_state);
    connect(&pane, &InfoPane::loading_changed, this, &MainWindow::show_input_state);
    connect(&workspace_.follower(), &PaneFollower::status_changed, this, &MainWindow::show_status);
    show_input_state();
    show_status(workspace_.follower().status());
}

// The notes and the rating take input only while an add-on is shown and its info file has been
// read: nothing else would keep them. While the read is out the rating bar stays enabled (a read
// that takes a moment would grey it at every click, and take it out of the tab order) and puts
// back any change.
void MainWindow::show_input_state() {
    const InfoPane& pane = workspace_.info_pane();
    notes_box_->setReadOnly(!pane.takes_changes());
    rating_bar_->setEnabled(pane.takes_changes() || (pane.loading() && pane.cut_file_size() < 0));
}

// The status line, in the order the follower gives: a failed save, then a shown add-on that was
// deleted or whose file left both folders, else the start-up's text. Its texts begin with a
// blank, as the welcome does.
void MainWindow::show_status(const PaneStatus& status) {
    const QString name = shown_text(status.name);
    switch (status.kind) {
    case PaneStatus::Kind::NotesNotSaved:
        status_line_->setText(tr(" Notes not saved: ") + status.detail);
        return;
    case PaneStatus::Kind::Loading:
        status_line_->setText(tr(" Reading the notes of %1\u2026").arg(name));
        return;
    case PaneStatus::Kind::NotesWaiting: {
        const int others = status.detail.toInt() - 1;
        status_line_->setText(
            others <= 0 ? tr(" The notes of %1 are not saved yet: they are kept and saved as soon as the disk takes them.")
                              .arg(name)
                        : tr(" The notes of %1 and %n other add-on(s) are not saved yet: they are kept and saved as soon as "
                             "the disk takes them.", nullptr, others)
                              .arg(name));
        return;
    }
    case PaneStatus::Kind::InfoTrashed:
        status_line_->setText(
            tr(" The info file of %1 was damaged: it was moved to the trash, and the add-on starts with no info.").arg(name));
        return;
    case PaneStatus::Kind::InfoKeptBeside:
        status_line_->setText(tr(" The info file of %1 was damaged: it was kept as %2, and the add-on starts with no info.")
                                  .arg(name, shown_text(QFileInfo(status.detail).fileName())));
        return;
    case PaneStatus::Kind::NotesCut:
        status_line_->setText(tr(" The notes of %1 are too long to show whole (%2): they are shown cut and "
                                             "cannot be changed here; the file is kept as it is.")
                                  .arg(name, QLocale::system().formattedDataSize(status.detail.toLongLong())));
        return;
    case PaneStatus::Kind::FolderGone:
        status_line_->setText(tr(" The folder %1 is gone: its list shows nothing until it is back.")
                                  .arg(shown_text(status.name)));
        return;
    case PaneStatus::Kind::FolderUnreadable:
        status_line_->setText(tr(" The folder %1 cannot be read (%2): its list shows nothing.")
                                  .arg(shown_text(status.name), status.detail));
        return;
    case PaneStatus::Kind::NotFollowing:
        status_line_->setText(tr(" Changes in %1 are not followed (the system's limit of watched folders, "
                                             "or no permission): press the type's button to read the lists again.")
                                  .arg(shown_text(status.name)));
        return;
    case PaneStatus::Kind::AddonDeleted:
        status_line_->setText(
            tr(" %1 was deleted; its notes and rating are still shown and kept.").arg(name));
        return;
    case PaneStatus::Kind::AddonGone:
        status_line_->setText(tr(" %1 is no longer in either add-on folder; its notes and rating are still "
                                             "shown and kept.").arg(name));
        return;
    case PaneStatus::Kind::StartUp:
        status_line_->setText(status.detail);
        return;
    }
}

void MainWindow::take_drops() {
    for (const Side side : {Side::Disabled, Side::Active}) {
        auto* drops = new ListDrops(list_view(side));
        // Handled once the drop is over, so that no box opens while the other program waits.
        connect(drops, &ListDrops::urls_dropped, this, [this, side](const QList<QUrl>& urls) { install_dropped(side, urls); },
                Qt::QueuedConnection);
        connect(drops, &ListDrops::names_dropped, this,
                [this, side](const QString& folder, const QStringList& names) { move_dropped(side, folder, names); },
                Qt::QueuedConnection);
    }
}

FileListView* MainWindow::list_view(Side side) const { return side == Side::Active ? active_list_ : disabled_list_; }

void MainWindow::install_dropped(Side target, const QList<QUrl>& dropped_urls) {
    // The archives dropped open one install window on all their files, its destination the
    // list's folder.
    QList<QUrl> urls;
    QStringList archives;
    for (const QUrl& url : dropped_urls) {
        if (const QString path = FilePath::from_url(url).text(); is_archive(path))
            archives.push_back(path);
        else
            urls.push_back(url);
    }
    if (!archives.isEmpty())
        InstallWindow::open(this, workspace_.list(target).folder(), dialogs_, workspace_, archives);
    if (urls.isEmpty())
        return;
    const DropResult dropped = workspace_.install_dropped(
        target, urls, [this](const QString& name) { return go_on_with(this, name, workspace_.deleted_addons(), dialogs_); });
    if (dropped.problems.empty())
        return;
    QStringList problems;
    for (const DropResult::Problem& problem : dropped.problems) {
        const QString what = shown_text(problem.what);
        switch (problem.kind) {
        case DropResult::Problem::Kind::NotAFile:
            problems.push_back(tr("%1 is not a file.").arg(what));
            break;
        case DropResult::Problem::Kind::Folder:
            problems.push_back(tr("%1 is a folder: only files can be installed.").arg(what));
            break;
        case DropResult::Problem::Kind::NotInstalled:
            problems.push_back(problem.status.message());
            break;
        }
    }
    dialogs_.error(this, tr("Not everything dropped was installed.\n\n") + problems.join(QLatin1Char('\n')));
}

void MainWindow::move_dropped(Side target, const QString& folder, const QStringList& names) {
    QStringList going;
    for (const QString& name : names) {
        if (target == Side::Active && !go_on_with(this, name, workspace_.deleted_addons(), dialogs_))
            continue;
        going.push_back(name);
    }
    if (going.isEmpty())
        return;
    const Side from = other_side(target);
    const Outcome moved = workspace_.move_dragged(target, folder, going);
    say_moved(moved, from);
    report(moved, from);
}

// Activate (from the disabled list) or Unactivate (from the active list), of every name selected
// there. Where the list the names left had the focus, the focus goes with them, so that the keys
// go on from them.
void MainWindow::move(Side from) {
    const QStringList selected = workspace_.selected_names(from);
    QStringList going;
    if (from == Side::Disabled) {
        if (selected.size() <= 1) {
            if (!go_on_with(this, workspace_.selected_name(Side::Disabled), workspace_.deleted_addons(), dialogs_))
                return;
        } else {
            for (const QString& name : selected) {
                if (go_on_with(this, name, workspace_.deleted_addons(), dialogs_))
                    going.push_back(name);
            }
            if (going.isEmpty())
                return;
        }
    }
    const bool had_focus = list_view(from)->hasFocus();
    const Outcome moved = going.isEmpty() || going.size() == selected.size() ? workspace_.move(from)
                                                                             : workspace_.move_names(from, going);
    if ((moved || moved.count > 0) && had_focus)
        list_view(other_side(from))->setFocus(Qt::OtherFocusReason);
    say_moved(moved, from);
    report(moved, from);
}

// The status line says how many add-ons a move of several moved, and names the files of the same
// name a move of one or several replaced.
void MainWindow::say_moved(const Outcome& moved, Side from) {
    const bool replaced = std::any_of(moved.same_names.cbegin(), moved.same_names.cend(), [](const Outcome::SameName& same) {
        return same.fate == Outcome::SameName::Fate::Trashed;
    });
    if (moved.kind == Outcome::Kind::Started || (moved.count <= 1 && moved.failures.empty() && !replaced))
        return;
    const int n = moved.count;
    QString line;
    if (from == Side::Disabled)
        line = n == 1 ? tr(" 1 add-on activated") : tr(" %n add-ons activated", nullptr, n);
    else
        line = n == 1 ? tr(" 1 add-on unactivated") : tr(" %n add-ons unactivated", nullptr, n);
    status_line_->setText(StepTexts::with_same_names(line, moved.same_names, undo_keys()));
}

void MainWindow::delete_addon(Side side) {
    const QStringList names = workspace_.selected_names(side);
    if (names.size() > 1) {
        delete_addons(side, names);
        return;
    }
    // Yes puts the add-on on the deleted add-ons list once it is deleted.
    const bool remember = dialogs_.ask_yes_no(this, tr(kDeleteWarningTitle), tr(kDeleteWarningText));
    Outcome outcome = workspace_.delete_addon(side, remember, false);
    if (outcome.kind == Outcome::Kind::TrashRefused) {
        // The add-on could not be had back from the trash: deleting it is the user's call.
        if (!dialogs_.ask_to_destroy(this, app_title(), tr("The trash cannot take %1: %2. Delete it for good?")
                                                  .arg(outcome.name, outcome.reason)))
            return;  // No keeps it
        outcome = workspace_.delete_addon(side, remember, true);
    }
    report(outcome, side);
}

// Several add-ons deleted at once: one question, one step, one line in the status line. Those
// the trash will not take are deleted for good only where the user says so, once for them all.
void MainWindow::delete_addons(Side side, const QStringList& names) {
    const bool remember = dialogs_.ask_yes_no(
        this, tr(kDeleteWarningTitle),
        tr("Do you wish to add these %n addons to your 'deleted addons' list. If you disliked them you may find this "
           "feature useful because if you ever try to enable one of them again, Kitvane will warn you you have already "
           "tried it.", nullptr, int(names.size())));
    Outcome outcome = workspace_.delete_addons(side, names, remember, false);
    int deleted = outcome.count;
    QStringList refused;
    QStringList reasons;
    std::vector<Outcome::Failure> others;
    for (Outcome::Failure& failed : outcome.failures) {
        if (failed.refused.isEmpty()) {
            others.push_back(std::move(failed));
        } else {
            refused.push_back(failed.name);
            reasons.push_back(QStringLiteral("%1: %2").arg(shown_text(failed.name), failed.refused));
        }
    }
    if (!refused.isEmpty() &&
        dialogs_.ask_to_destroy(this, app_title(),
                                (refused.size() == 1 ? tr("The trash cannot take 1 add-on:")
                                                     : tr("The trash cannot take %n add-ons:", nullptr, int(refused.size()))) +
                                    QLatin1Char('\n') + reasons.join(QLatin1Char('\n')) + QLatin1Char('\n') +
                                    tr("Delete them for good?"))) {
        Outcome for_good = workspace_.delete_addons(side, refused, remember, true);
        deleted += for_good.count;
        for (Outcome::Failure& failed : for_good.failures)
            others.push_back(std::move(failed));
    }
    status_line_->setText(deleted == 1 ? tr(" 1 add-on deleted") : tr(" %n add-ons deleted", nullptr, deleted));
    if (!others.empty()) {
        Outcome failed = Outcome::failed(others.front().status);
        failed.failures = std::move(others);
        report(failed, side);
    } else if (!outcome.status.ok() && outcome.failures.empty()) {
        report(outcome, side);  // the deleted add-ons list could not be written
    }
}

void MainWindow::launch_game() { report(workspace_.launch(), Side::Active); }

// Puts what an operation on the list of `side` did into the generic error box.
void MainWindow::report(const Outcome& outcome, Side side) {
    if (!outcome.failures.empty()) {
        report_failures(outcome);
        return;
    }
    const auto list_name = [](Side of) { return of == Side::Active ? tr("active") : tr("disabled"); };
    switch (outcome.kind) {
    case Outcome::Kind::Done:
        return;
    case Outcome::Kind::NothingSelected:
        dialogs_.error(this, tr("No add-on is selected in the list of %1 add-ons.").arg(list_name(side)));
        return;
    case Outcome::Kind::NoFolder: {
        // The list the operation works on where it lacks the folder, else the other one.
        const Side named = workspace_.list(side).folder().isEmpty() ? side : other_side(side);
        dialogs_.error(this, tr("No folder is set for the list of %1 add-ons. Choose the folders in Setup.")
                                 .arg(list_name(named)));
        return;
    }
    case Outcome::Kind::TrashRefused:
        dialogs_.error(this, tr("The trash cannot take %1: %2.").arg(outcome.name, outcome.reason));
        return;
    case Outcome::Kind::NoApplicationPath:
        dialogs_.error(this, tr("Cannot start the game: no application path is set (Setup)."));
        return;
    case Outcome::Kind::Failed:
        dialogs_.error(this, outcome.status.message());
        return;
    case Outcome::Kind::Started:
        return;  // the job bar follows it
    case Outcome::Kind::Busy:
        status_line_->setText(tr(" %1 is still being copied: try again when it is done.").arg(shown_text(outcome.name)));
        return;
    case Outcome::Kind::Cancelled:
        status_line_->setText(tr(" The copy of %1 was cancelled: it is where it was, whole.").arg(shown_text(outcome.name)));
        return;
    case Outcome::Kind::NameTaken:
        dialogs_.error(this, name_taken_text(outcome.name, outcome.folder));
        return;
    }
}

QString MainWindow::name_taken_text(const QString& name, const QString& folder) {
    return tr("Cannot put %1 back into %2: a file of that name is there again.").arg(shown_text(name), shown_text(folder));
}

// Names each add-on of several that was not done, and why; the others were done.
void MainWindow::report_failures(const Outcome& outcome) {
    constexpr std::size_t kMostNamed = 20;
    QStringList lines;
    for (std::size_t i = 0; i < outcome.failures.size() && i < kMostNamed; ++i) {
        const Outcome::Failure& failed = outcome.failures[i];
        const QString why = failed.kind == Outcome::Kind::NameTaken ? name_taken_text(failed.name, failed.folder)
                            : failed.refused.isEmpty()                ? failed.status.message()
                                                                      : failed.refused;
        lines.push_back(QStringLiteral("%1: %2").arg(shown_text(failed.name), why));
    }
    if (outcome.failures.size() > kMostNamed)
        lines.push_back(tr("\u2026 and %n more.", nullptr, int(outcome.failures.size() - kMostNamed)));
    const int failed = int(outcome.failures.size());
    dialogs_.error(this, (failed == 1 ? tr("1 add-on could not be done; the others were:")
                                      : tr("%n add-ons could not be done; the others were:", nullptr, failed)) +
                             QStringLiteral("\n\n") + lines.join(QLatin1Char('\n')));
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

// Notes that could not be saved (a full disk) are tried once more; where some still are not on
// the disk the user says whether to try again, to quit without them, or to stay.
bool MainWindow::may_close_with_unsaved_notes() {
    InfoPane& pane = workspace_.info_pane();
    for (;;) {
        pane.retry_unsaved();
        pane.flush();
        const QStringList unsaved = pane.unsaved_addons();
        if (unsaved.isEmpty())
            return true;
        constexpr int kMostNamed = 10;
        QStringList names;
        for (const QString& name : unsaved.mid(0, kMostNamed))
            names << QStringLiteral("\u2022 ") + shown_text(name);
        if (unsaved.size() > kMostNamed)
            names << tr("\u2026 and %n more.", nullptr, int(unsaved.size() - kMostNamed));
        const MessageBoxes::Choice choice = dialogs_.ask_choice(
            this, app_title(),
            tr("The notes and ratings of these add-ons could not be saved (the disk may be full):\n\n%1\n\n"
               "Make room on the disk and save them again, or quit without them.")
                .arg(names.join(QLatin1Char('\n'))),
            tr("Save Again"), tr("Quit Without Saving"));
        if (choice == MessageBoxes::Choice::Cancel)
            return false;
        if (choice == MessageBoxes::Choice::Second)
            return true;
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!may_close_during_job()) {
        event->ignore();
        return;
    }
    // The last change of the notes, and of the info folder, is on the disk before the window goes.
    workspace_.flush();
    if (!may_close_with_unsaved_notes()) {
        event->ignore();
        return;
    }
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
