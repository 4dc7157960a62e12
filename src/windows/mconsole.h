#pragma once

#include "addons/addon_folders.h"
#include "addons/addon_list.h"
#include "addons/info_pane.h"
#include "platform/program_starter.h"
#include "platform/registry.h"
#include "settings/program_files.h"
#include "settings/settings.h"
#include "settings/start_up.h"
#include "windows/dialogs.h"

#include <QMainWindow>

#include <array>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;

namespace kitvane {

class FileListView;
class OPTIONSD;

// The main window: the disabled add-ons on the left, the active add-ons of the shown type on
// the right, the info pane between them, the type buttons along the top, the move buttons under
// the lists and the status line; a bottom row, hidden at start, holds the info folder field.
//
// The window's client area is the central widget; the menu bar sits above it.
class MCONSOLE : public QMainWindow {
    Q_OBJECT
public:
    MCONSOLE(Settings& settings, ProgramFiles& files, Dialogs& dialogs, ProgramStarter& starter, Registry& registry,
             QWidget* parent = nullptr);
    ~MCONSOLE() override;

    // Runs the start-up and shows its results; called once before the window is first shown.
    // On a first run the welcome window comes first, modally, and the type buttons stay blank.
    StartUpResult load();

    // Shows type n (1 to 4): both lists on their folders (a folder that cannot be shown leaves
    // its list as it was), the window caption and the install item from the type view.
    void show_type(int n);
    // What Apply of the options window does here: the type button captions, then type 1.
    void apply_options();

    // The windows the menu opens.
    void open_options();
    void open_install();
    void open_whats_new();
    void open_about();

    // The extra options row with the info folder field.
    void show_extra_options();
    void hide_extra_options();

    // The info folder field; every change of its text rewrites KVSET.KVD.
    QLineEdit* info_folder_field() const { return aip_; }
    AddonList& active_list() { return active_; }
    AddonList& disabled_list() { return disabled_; }
    // The options window, created with this window and kept, hidden, while it lives.
    OPTIONSD* options_window() const { return options_; }
    InfoPane& info_pane() { return pane_; }

    // The client area's height in pixels for an outer window height in twips: the outer height
    // counts the caption, the menu bar and the borders, 735 twips in all.
    static int client_height_for_outer(int outer_twips);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void create_controls();
    void lay_out_controls();
    void create_menus();
    void set_tab_order();
    void connect_handlers();
    void connect_info_pane();
    void set_outer_height(int outer_twips);
    void info_folder_changed(const QString& text);
    void remove_all_files();
    void notes_typed();

    Settings& settings_;
    ProgramFiles& files_;
    Dialogs& dialogs_;
    ProgramStarter& starter_;
    Registry& registry_;

    AddonList active_;
    AddonList disabled_;
    InfoPane pane_;
    AddonFolders folders_;

    QWidget* client_ = nullptr;
    std::array<QPushButton*, kTypeCount> type_buttons_{};
    FileListView* UA_ = nullptr;
    FileListView* A_ = nullptr;
    QGroupBox* Frame1_ = nullptr;
    QPlainTextEdit* AINF_ = nullptr;
    QGroupBox* RAT_ = nullptr;
    QScrollBar* HScroll1_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QPushButton* ActivateAddon_ = nullptr;
    QPushButton* DELACTIATEDADDON_ = nullptr;
    QPushButton* Unactivateaddon_ = nullptr;
    QPushButton* DELUNACTIVATEDADDON_ = nullptr;
    QLabel* INFOBAR_ = nullptr;
    QPushButton* Command2_ = nullptr;
    QPushButton* Command3_ = nullptr;
    QLabel* Label1_ = nullptr;
    QLineEdit* aip_ = nullptr;

    QMenu* File_ = nullptr;
    QAction* LG_ = nullptr;
    QAction* INSTALLADDON_ = nullptr;
    QAction* Options_ = nullptr;
    QMenu* d_ = nullptr;
    QAction* About_ = nullptr;
    QAction* WN_ = nullptr;
    QAction* RAF_ = nullptr;

    OPTIONSD* options_ = nullptr;

    // Set while the pane's notes are put into the notes box, so that this is not taken for typing.
    bool showing_notes_ = false;
};

}  // namespace kitvane
