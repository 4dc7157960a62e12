#pragma once

#include "addons/archive_reader.h"
#include "addons/latest_job.h"
#include "addons/workspace.h"
#include "windows/dialogs.h"
#include "windows/file_dialog_state.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <functional>
#include <memory>

namespace kitvane {

// The install window: moves a file chosen anywhere into the destination folder in `Text1` and
// lists what it did. A file whose name is on the deleted add-ons list is moved only when the
// user says so. Each opening makes a fresh window that lives until Cancel or its close box.
class InstallWindow : public QDialog {
    Q_OBJECT
public:
    InstallWindow(const QString& destination, Dialogs& dialogs, Workspace& workspace, QWidget* parent = nullptr);
    ~InstallWindow() override;

    // Opens a fresh window on `destination` (the folder of the type shown) and waits until it
    // is closed.
    static int open(QWidget* parent, const QString& destination, Dialogs& dialogs, Workspace& workspace,
                    const QStringList& files = {});

    // Files chosen before the window opened (given on the command line, opened from the
    // desktop): the list names them, and the next Install Addon installs them one after another
    // into the destination, without the file dialog. Later presses ask the dialog again.
    void give_files(const QStringList& files);

    // The destination the window gives as its example: a folder under the user's home folder.
    static QString example_destination();

    QLineEdit* destination_box() const { return destination_box_; }
    QListWidget* results() const { return results_list_; }

    // The buttons' handlers.
    void install_addon();
    // What the results list says of an install, and of one copying from another disk.
    static QStringList install_texts(const InstallResult& result);
    static QString copying_text(const InstallResult& result);
    // A copy from another disk is done: its line gives way to what became of it.
    void copy_finished(const InstallResult& result);
    // An archive chosen or given: its files are read on a thread of their own (a large archive
    // takes seconds), the list saying so and Install Addon disabled meanwhile; then the list shows
    // its files, the add-ons checked, and the next Install Addon (or Enter) installs the checked
    // ones (install_window_archive.cpp). A later archive supersedes one still being read.
    void show_archive(const QString& archive);
    const QString& listed_archive() const { return archive_; }
    // The archive whose files are being read; empty where none is.
    const QString& reading_archive() const { return reading_; }
    // What reads an archive's files (list_archive(); tests hold it up as a slow disk would).
    using Lister = std::function<ArchiveListing(const QString& archive)>;
    void set_lister(Lister lister) { lister_ = std::move(lister); }
    // What the results list says of an install from an archive.
    QStringList archive_texts(const ArchiveInstallResult& result) const;
    void archive_finished(const ArchiveInstallResult& result);
    void change_destination();

private:
    void show_results(const QStringList& items);
    // Installs one file; the items that tell what happened.
    QStringList install_one(const QString& file);
    // Installs the files checked in the archive's list.
    QStringList install_checked();
    // The files of an archive read, shown to be chosen.
    void show_listing(const QString& archive, const ArchiveListing& listing);
    void take_listing();
    static void show_boxes_on_dark(QListWidget* list);
    // The list grows while it shows an archive's files, and shrinks back after.
    void set_list_tall(bool tall);

    Dialogs& dialogs_;
    Workspace& workspace_;
    FileDialogState file_dialog_;
    QStringList given_files_;
    QString archive_;  // the archive whose files the list shows, waiting for Install Addon
    QString reading_;  // the archive whose files are being read
    struct Listed {
        quint64 id = 0;
        QString archive;
        ArchiveListing listing;
    };
    quint64 listing_id_ = 0;
    Lister lister_ = list_archive;
    LatestJob reader_;
    std::shared_ptr<AnswerBox<Listed>> listings_;
    int list_growth_ = 0;
    QLineEdit* destination_box_ = nullptr;
    QListWidget* results_list_ = nullptr;
    QPushButton* install_button_ = nullptr;
    QPushButton* change_button_ = nullptr;
    QPushButton* cancel_button_ = nullptr;
};

}  // namespace kitvane
