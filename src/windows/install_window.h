#pragma once

#include "addons/workspace.h"
#include "windows/dialogs.h"
#include "windows/file_dialog_state.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace kitvane {

// The install window: moves a file chosen anywhere into the destination folder in `Text1` and
// lists what it did. A file whose name is on the deleted add-ons list is moved only when the
// user says so. Each opening makes a fresh window that lives until Cancel or its close box.
class InstallWindow : public QDialog {
    Q_OBJECT
public:
    InstallWindow(const QString& destination, Dialogs& dialogs, Workspace& workspace, QWidget* parent = nullptr);

    // Opens a fresh window on `destination` (the folder of the type shown) and waits until it
    // is closed.
    static int open(QWidget* parent, const QString& destination, Dialogs& dialogs, Workspace& workspace);

    // The destination the window gives as its example: a folder under the user's home folder.
    static QString example_destination();

    QLineEdit* destination_box() const { return destination_box_; }
    QListWidget* results() const { return results_list_; }

    // The buttons' handlers.
    void install_addon();
    void show_install(const InstallResult& result);
    void change_destination();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void show_results(const QStringList& items);

    Dialogs& dialogs_;
    Workspace& workspace_;
    FileDialogState file_dialog_;
    QLineEdit* destination_box_ = nullptr;
    QListWidget* results_list_ = nullptr;
    QPushButton* install_button_ = nullptr;
    QPushButton* change_button_ = nullptr;
    QPushButton* cancel_button_ = nullptr;
};

}  // namespace kitvane
