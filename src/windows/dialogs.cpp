#include "windows/dialogs.h"

#include "windows/app_info.h"

#include <QFileDialog>
#include <QMessageBox>

namespace kitvane {

namespace {

std::optional<QString> run_file_dialog(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!request.filter.isEmpty())
        dialog.setNameFilter(request.filter);
    if (!request.file_name.isEmpty())
        dialog.selectFile(request.file_name);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirm_overwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

}  // namespace

void QtDialogs::error(const QString& text) { QMessageBox::critical(parent_, app_title(), text, QMessageBox::Ok); }

void QtDialogs::inform(const QString& text) { QMessageBox::information(parent_, app_title(), text, QMessageBox::Ok); }

bool QtDialogs::ask_yes_no(const QString& title, const QString& text) {
    return QMessageBox::warning(parent_, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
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
