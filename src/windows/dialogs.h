#pragma once

#include "windows/message_boxes.h"

#include <QString>

#include <optional>

class QFileDialog;
class QWidget;

namespace kitvane {

// A file dialog's request: what it shows, and what it starts with.
struct FileDialogRequest {
    QString file_name;  // the full path chosen last time, empty at first
    QString filter;     // a bare pattern such as "*.KVF" ("*.*" means every file), or empty for every file
    bool confirm_overwrite = false;
};

// Every message box and file dialog a window opens goes through this class. The program uses
// QtDialogs; tests use a fake that is told its answers in advance and fails on a dialog nobody
// expected (a real modal box never returns under the offscreen platform).
class Dialogs : public MessageBoxes {
public:
    // The chosen file's full path, or nothing when the user cancels.
    virtual std::optional<QString> open_file(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual std::optional<QString> save_file(QWidget* parent, const FileDialogRequest& request) = 0;
    // The chosen folder, or nothing when the user cancels.
    virtual std::optional<QString> choose_folder(QWidget* parent, const QString& start) = 0;
};

// Real message boxes and file dialogs, with the title "Kitvane" where a box names no title. A box
// or dialog asked for without a parent belongs to the fallback parent given here.
class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void set_parent(QWidget* parent) { parent_ = parent; }

    void error(QWidget* parent, const QString& text) override;
    void inform(QWidget* parent, const QString& text) override;
    bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) override;
    bool ask_to_destroy(QWidget* parent, const QString& title, const QString& text) override;
    Choice ask_choice(QWidget* parent, const QString& title, const QString& text, const QString& first,
                      const QString& second) override;
    std::optional<QString> open_file(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<QString> save_file(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<QString> choose_folder(QWidget* parent, const QString& start) override;

private:
    QWidget* owner(QWidget* parent) const;

    QWidget* parent_;
};

// Sets up a file dialog for a request as QtDialogs shows it: the filter, the file offered and
// the overwrite question. "*.*" is shown as it stands but lists every file, names without a dot
// too, as it does on the system that pattern comes from.
void configure_file_dialog(QFileDialog& dialog, const FileDialogRequest& request);

}  // namespace kitvane
