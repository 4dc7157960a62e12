/*
 * Puts questions, notices and file choices on screen as modal Qt dialogs and turns each result
 * into a plain answer. The simple boxes go through run_box, while ask_choice builds its own box
 * because its buttons carry the caller's words. Opening and saving share run_file_dialog, which
 * leaves the filter, the offered file and the overwrite question to configure_file_dialog. Calls
 * block until the user answers, and a cancelled file or folder choice comes back as an empty
 * optional.
 */
#include "windows/dialogs.h"

#include "windows/app_info.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace kitvane {

namespace {

// The pattern that means every file where it comes from; here "*.*" would hide every name
// without a dot.
const QString kEveryFilePattern = QStringLiteral("*.*");

std::optional<QString> run_file_dialog(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    // Opening accepts one file that exists; saving also takes a name that does not exist yet.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    configure_file_dialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

// Shows a box over the window that asked and gives that window the keyboard focus back when the
// box closes (the window system may hand it elsewhere, or nowhere, when the box goes).
QMessageBox::StandardButton run_box(QWidget* owner, QMessageBox::Icon icon, const QString& title, const QString& text,
                                    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton default_button) {
    QMessageBox box(icon, title, text, buttons, owner);
    box.setDefaultButton(default_button);
    const QPointer<QWidget> asking = owner;
    box.exec();
    // Escape counts as No in a Yes/No box and as OK in a box with OK alone, because Qt takes such
    // a button for the escape button.
    const QMessageBox::StandardButton answer = box.standardButton(box.clickedButton());
    // exec() runs an event loop, so the owner may have been hidden meanwhile; a hidden owner, or
    // none, is left alone.
    if (QWidget* window = asking.data(); window != nullptr && window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
    return answer;
}

}  // namespace

void configure_file_dialog(QFileDialog& dialog, const FileDialogRequest& request) {
    if (request.filter == kEveryFilePattern) {
        // Shown as "*.*", matching every name.
        dialog.setOption(QFileDialog::HideNameFilterDetails, true);
        dialog.setNameFilter(kEveryFilePattern + QStringLiteral(" (*)"));
    } else if (!request.filter.isEmpty()) {
        dialog.setNameFilter(request.filter);
    }
    if (!request.file_name.isEmpty())
        dialog.selectFile(request.file_name);
    // Qt's option is the negative of the request's flag: confirm_overwrite left at false sets
    // DontConfirmOverwrite, and saving over an existing file then raises no question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirm_overwrite);
}

// Boxes belong to the top-level window around `parent`, since raising and activating work on
// windows, not on a control inside one.
QWidget* QtDialogs::owner(QWidget* parent) const { return parent ? parent->window() : parent_; }

void QtDialogs::error(QWidget* parent, const QString& text) {
    run_box(owner(parent), QMessageBox::Critical, app_title(), text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtDialogs::inform(QWidget* parent, const QString& text) {
    run_box(owner(parent), QMessageBox::Information, app_title(), text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtDialogs::ask_yes_no(QWidget* parent, const QString& title, const QString& text) {
    return run_box(owner(parent), QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::Yes) == QMessageBox::Yes;
}

// No is the default here, unlike in ask_yes_no, so an Enter pressed out of habit destroys nothing.
bool QtDialogs::ask_to_destroy(QWidget* parent, const QString& title, const QString& text) {
    return run_box(owner(parent), QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::No) == QMessageBox::Yes;
}

MessageBoxes::Choice QtDialogs::ask_choice(QWidget* parent, const QString& title, const QString& text,
                                           const QString& first, const QString& second) {
    QWidget* window = owner(parent);
    // run_box cannot serve here: it answers with a standard button, and buttons added with text of
    // their own would both come back as NoButton.
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, window);
    QPushButton* first_button = box.addButton(first, QMessageBox::AcceptRole);
    QPushButton* second_button = box.addButton(second, QMessageBox::DestructiveRole);
    QPushButton* cancel_button = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(first_button);
    box.setEscapeButton(cancel_button);
    const QPointer<QWidget> asking = window;
    box.exec();
    if (QWidget* still = asking.data(); still != nullptr && still->isVisible()) {
        still->raise();
        still->activateWindow();
    }
    if (box.clickedButton() == first_button)
        return Choice::First;
    if (box.clickedButton() == second_button)
        return Choice::Second;
    // Reached by Cancel, by Escape and by closing the box.
    return Choice::Cancel;
}

std::optional<QString> QtDialogs::open_file(QWidget* parent, const FileDialogRequest& request) {
    return run_file_dialog(parent ? parent : parent_, request, QFileDialog::AcceptOpen);
}

std::optional<QString> QtDialogs::save_file(QWidget* parent, const FileDialogRequest& request) {
    return run_file_dialog(parent ? parent : parent_, request, QFileDialog::AcceptSave);
}

std::optional<QString> QtDialogs::choose_folder(QWidget* parent, const QString& start) {
    const QString folder = QFileDialog::getExistingDirectory(parent ? parent : parent_, QString(), start);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

}  // namespace kitvane
