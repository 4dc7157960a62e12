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
#include <utility>
#include <vector>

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
    // desktop, dropped): the list shows them all at once, each file checked and each archive's
    // files under its name, the add-ons checked, and the next Install Addon (or Enter) installs
    // every file checked into the destination, without the file dialog. Later presses ask the
    // dialog again.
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
    // Files listed to be installed: the archives are read on a thread of their own (a large
    // archive takes seconds), each line saying so and Install Addon disabled meanwhile; then each
    // archive's line gives way to its files, the add-ons checked (install_window_archive.cpp).
    // Files listed later supersede those still being read.
    void show_files(const QStringList& files);
    // The files listed and waiting for Install Addon, in the order given.
    const QStringList& waiting_files() const { return waiting_; }
    // The archives whose files are listed, and those still being read.
    const QStringList& listed_archives() const { return listed_; }
    const QStringList& reading_archives() const { return reading_; }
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
    // Installs the files checked in the list, in its order.
    QStringList install_waiting();
    QStringList install_entries(const QString& archive, const QStringList& entries);
    // An archive read: its line gives way to its files, or to what is wrong with it.
    void show_listing(int row, const QString& archive, const ArchiveListing& listing);
    void take_listing();
    static void show_boxes_on_dark(QListWidget* list);
    // The list grows by as many rows as its lines need (files to choose from, or what became of
    // them), up to a bound, and shrinks back with them.
    void fit_list_to_rows();
    void set_list_growth(int rows);

    Dialogs& dialogs_;
    Workspace& workspace_;
    FileDialogState file_dialog_;
    QStringList waiting_;  // the files listed, waiting for Install Addon
    QStringList listed_;   // the archives among them whose files are listed
    QStringList reading_;  // the archives among them whose files are being read
    struct Listed {
        quint64 id = 0;
        // The archives read so far, in the order given.
        std::vector<std::pair<QString, ArchiveListing>> archives;
    };
    std::size_t shown_listings_ = 0;  // how many of them the list shows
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
