#pragma once

#include "addons/workspace.h"
#include "platform/program_starter.h"
#include "platform/registry.h"
#include "settings/settings.h"
#include "settings/view_settings.h"
#include "settings/start_up.h"
#include "windows/dialogs.h"

#include <QColor>
#include <QMainWindow>
#include <QPalette>
#include <QRect>

#include <array>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QUrl;

namespace kitvane {

class EditHistory;
class FileListView;
class NotesEdit;
class JobBar;
class OptionsWindow;

// The main window: the disabled add-ons on the left, the active add-ons of the shown type on
// the right, the info pane between them, the type buttons along the top, the move buttons under
// the lists and the status line; a bottom row, hidden at start, holds the info folder field.
// It shows the workspace and hands the user's requests to it; every box it opens is worded here.
//
// The window's client area is the central widget; the menu bar sits above it.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Settings& settings, Workspace& workspace, Dialogs& dialogs, ProgramStarter& starter,
               Registry& registry, QWidget* parent = nullptr);
    ~MainWindow() override;

    // When the lists of the type shown at start read their folders: at once, or once the window
    // has first been drawn, so that a folder of a hundred thousand names does not hold back the
    // window's appearance.
    enum class Lists { AtOnce, AfterFirstPaint };
    // Shows what the start-up found; called once before the window is first shown. On a first
    // run the welcome window comes first, modally, and the type buttons stay blank.
    void show_start_up(const StartUpResult& result, Lists lists = Lists::AtOnce);
    // Whether the start's lists are still to be read (Lists::AfterFirstPaint, before the window
    // was drawn).
    bool lists_pending() const { return pending_type_ != 0; }
    // Runs the workspace's start-up and shows it.
    StartUpResult load();

    // Shows type n (1 to 4): both lists on their folders (a folder that cannot be shown leaves
    // its list as it was), the window caption and the install item from the type view.
    void show_type(int n);
    // What Apply of the options window does here: the type button captions, then type 1.
    void apply_options();

    // The windows the menu opens.
    void open_options();
    void open_install();
    // The install window for files chosen elsewhere (the desktop, the command line).
    void install_files(const QStringList& files);
    void open_whats_new();
    void open_about();

    // The extra options row with the info folder field.
    void show_extra_options();
    void hide_extra_options();

    // The info folder field, bound to the workspace's info folder text. While that text names no
    // existing folder the field shows it in the error colour and its tooltip says that ratings
    // and notes are not being saved.
    QLineEdit* info_folder_field() const { return info_folder_field_; }
    static QColor error_colour(const QPalette& palette);
    AddonList& active_list() { return workspace_.active_list(); }
    AddonList& disabled_list() { return workspace_.disabled_list(); }
    InfoPane& info_pane() { return workspace_.info_pane(); }
    // The options window, made when first needed and kept, hidden, while this window lives.
    OptionsWindow* options_window();

    // The client area's height in pixels for an outer window height in twips: the outer height
    // counts the caption, the menu bar and the borders, 735 twips in all.
    static int client_height_for_outer(int outer_twips);

    EditHistory* history() const { return history_; }

    // Find (Ctrl+F, Edit > Find): the field narrows both lists to the names, and the notes, that
    // hold its text; Escape clears and closes it.
    void open_find();
    void close_find();
    bool finding() const;
    QLineEdit* find_field() const { return find_field_; }
    QLabel* find_counts() const { return find_counts_; }
    JobBar* job_bar() const { return job_bar_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void create_controls();
    void lay_out_controls();
    void create_menus();
    // The View menu and its Preview window (main_window_view.cpp).
    void open_preview();
    void set_tab_order();
    void connect_handlers();
    void connect_info_pane();
    void take_drops();
    void bind_info_folder();
    void show_info_folder(const QString& text);
    void set_outer_height(int outer_twips);
    void set_type_caption(int index, const QString& name);
    // The window caption and the install item of type n.
    void show_type_view(int n);
    void set_accessible_names();
    void show_info_folder_state();
    void show_info_folder_found(bool exists);
    void show_input_state();
    void show_status(const PaneStatus& status);
    FileListView* list_view(Side side) const;

    // The handlers that report what the workspace did.
    void move(Side from);
    void say_moved(const Outcome& moved, Side from);
    void delete_addon(Side side);
    void delete_addons(Side side, const QStringList& names);
    // Drops on a list: files install into the list's folder; names from the other list move
    // over as Activate or Unactivate would move them.
    void install_dropped(Side target, const QList<QUrl>& urls);
    void move_dropped(Side target, const QString& folder, const QStringList& names);
    void launch_game();
    void remove_all_files();
    void report(const Outcome& outcome, Side side);
    void report_failures(const Outcome& outcome);
    // A step could not be taken back or done again: another file has the name `name` in `folder`.
    static QString name_taken_text(const QString& name, const QString& folder);
    static QString cut_short_moves_text(const StartUpResult& result);

    // The slow work: its progress bar, the Edit menu's history, and the controls that wait
    // while a job works on their add-on.
    void create_find_controls();
    void create_view_menu(QMenu* view);
    void set_sort(SortOrder order);
    void show_find_counts();
    void create_job_controls();
    void connect_jobs();
    void show_busy_state();
    // A job is done; a step taken back or done again as a job is said by the history (say_step_ran).
    void job_finished(const Outcome& outcome, Side side, Workspace::Origin origin, Step::Kind what);
    // The status line's words for installs and for the steps Undo and Redo ran; the keys of
    // Undo, as the status line names them.
    void say_installed(const std::shared_ptr<Step>& step);
    void say_step_ran(const Step& step, const Outcome& outcome, bool back);
    QString undo_keys() const;
    // Whether the window may close now; a running job asks whether to wait for it or cancel it.
    bool may_close_during_job();
    // Whether the window may close while notes could not be saved; asks the user.
    bool may_close_with_unsaved_notes();

    Settings& settings_;
    Workspace& workspace_;
    Dialogs& dialogs_;
    ProgramStarter& starter_;
    Registry& registry_;

    QWidget* client_ = nullptr;
    std::array<QPushButton*, kTypeCount> type_buttons_{};
    FileListView* disabled_list_ = nullptr;
    FileListView* active_list_ = nullptr;
    QGroupBox* info_frame_ = nullptr;
    NotesEdit* notes_box_ = nullptr;
    QGroupBox* rating_frame_ = nullptr;
    QScrollBar* rating_bar_ = nullptr;
    QPushButton* erase_info_button_ = nullptr;
    QPushButton* activate_button_ = nullptr;
    QPushButton* delete_active_button_ = nullptr;
    QPushButton* unactivate_button_ = nullptr;
    QPushButton* delete_disabled_button_ = nullptr;
    QLabel* status_line_ = nullptr;
    QPushButton* show_extra_button_ = nullptr;
    QPushButton* hide_extra_button_ = nullptr;
    QLabel* info_folder_label_ = nullptr;
    QLineEdit* info_folder_field_ = nullptr;
    JobBar* job_bar_ = nullptr;
    QLineEdit* find_field_ = nullptr;
    QLabel* find_counts_ = nullptr;
    QAction* find_action_ = nullptr;
    QAction* read_again_action_ = nullptr;
    QRect status_place_;  // the status line's place while the find field is closed
    EditHistory* history_ = nullptr;
    // The installs done since the status line last spoke of installs: said as one line once the
    // operation that did them is over.
    std::vector<std::shared_ptr<Step>> installs_;
    // The window closes once the running jobs are done.
    bool close_when_idle_ = false;
    // The type whose lists the start reads once the window is drawn; 0 when none waits.
    int pending_type_ = 0;

    QMenu* file_menu_ = nullptr;
    QMenu* edit_menu_ = nullptr;
    QMenu* view_menu_ = nullptr;
    class PreviewWindow* preview_window_ = nullptr;
    QAction* launch_action_ = nullptr;
    QAction* install_action_ = nullptr;
    QAction* setup_action_ = nullptr;
    QMenu* help_menu_ = nullptr;
    QAction* about_action_ = nullptr;
    QAction* whats_new_action_ = nullptr;
    QAction* remove_all_action_ = nullptr;

    OptionsWindow* options_ = nullptr;
};

}  // namespace kitvane
