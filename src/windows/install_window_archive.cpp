// The install window's archives: the list of an archive's files to choose from, and what became
// of the files installed from it.
#include "windows/install_window.h"

#include "platform/file_path.h"
#include "platform/path_bytes.h"

#include "windows/already_tried.h"


namespace kitvane {

namespace {

constexpr int kEntryRole = Qt::UserRole + 1;
// The rows the list grows by while it shows an archive's files.
constexpr int kArchiveRows = 8;

QString refusal_text(ArchiveEntry::Refused why) {
    switch (why) {
    case ArchiveEntry::Refused::Outside:
        return InstallWindow::tr("its name leads out of the folder");
    case ArchiveEntry::Refused::Link:
        return InstallWindow::tr("it is a link");
    case ArchiveEntry::Refused::Special:
        return InstallWindow::tr("it is a device or a pipe, not a file");
    case ArchiveEntry::Refused::TooLarge:
        return InstallWindow::tr("it unpacks to far more than it takes in the archive");
    case ArchiveEntry::Refused::Reserved:
        return InstallWindow::tr("its name is one Kitvane keeps for its own temporary files");
    case ArchiveEntry::Refused::BadName:
        return InstallWindow::tr("its name cannot be read as a file name");
    case ArchiveEntry::Refused::No:
        break;
    }
    return {};
}

}  // namespace

// Styles such as Fusion outline a check box a little darker than the window colour: under a
// dark palette that outline is hardly darker than the list's dark background, and an unchecked
// box cannot be seen. There the list's window colour is taken halfway to the text, so that the
// outlines of its boxes (and of its frame) show.
void InstallWindow::show_boxes_on_dark(QListWidget* list) {
    const QPalette inherited = list->palette();
    const QColor base = inherited.color(QPalette::Base);
    const QColor text = inherited.color(QPalette::Text);
    if (base.lightness() >= text.lightness())
        return;
    QPalette lighter;
    lighter.setColor(QPalette::Window, QColor((base.red() + text.red()) / 2, (base.green() + text.green()) / 2,
                                              (base.blue() + text.blue()) / 2));
    list->setPalette(lighter);
}

void InstallWindow::show_archive(const QString& archive) {
    archive_.clear();
    reading_ = archive;
    const quint64 id = ++listing_id_;
    set_list_tall(false);
    show_results({tr(" Reading %1 ...").arg(shown_text(archive))});
    install_button_->setEnabled(false);
    install_button_->setDefault(false);
    reader_.run([box = listings_, lister = lister_, id, archive] {
        Listed listed;
        listed.id = id;
        listed.archive = archive;
        listed.listing = lister(archive);
        box->put(std::move(listed));
    });
}

void InstallWindow::take_listing() {
    std::optional<Listed> listed = listings_->take();
    if (!listed || listed->id != listing_id_)
        return;  // a later archive took over
    reading_.clear();
    install_button_->setEnabled(true);
    show_listing(listed->archive, listed->listing);
}

void InstallWindow::show_listing(const QString& archive, const ArchiveListing& listing) {
    if (!listing.status) {
        set_list_tall(false);
        show_results({QLatin1Char(' ') + listing.status.message()});
        return;
    }
    archive_ = archive;
    set_list_tall(true);
    results_list_->clear();
    auto* heading = new QListWidgetItem(tr(" Files in %1 (the checked ones will be installed):").arg(shown_text(archive)),
                                       results_list_);
    heading->setFlags(Qt::ItemIsEnabled);
    for (const ArchiveEntry& entry : listing.entries) {
        if (entry.folder)
            continue;
        auto* item = new QListWidgetItem(results_list_);
        item->setData(kEntryRole, entry.path);
        if (entry.refused != ArchiveEntry::Refused::No) {
            item->setText(tr("    %1 - never installed: %2").arg(shown_text(entry.path), refusal_text(entry.refused)));
            item->setFlags(Qt::ItemIsEnabled);
            item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
            continue;
        }
        item->setText(QLatin1Char(' ') + shown_text(entry.path));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.addon ? Qt::Checked : Qt::Unchecked);
    }
    // While the files wait to be chosen, Enter installs them.
    install_button_->setDefault(true);
}

QStringList InstallWindow::install_checked() {
    const QString archive = std::exchange(archive_, QString());
    install_button_->setDefault(false);
    QStringList entries;
    for (int row = 0; row < results_list_->count(); ++row) {
        const QListWidgetItem* item = results_list_->item(row);
        if (!item->data(Qt::CheckStateRole).isValid() || item->checkState() != Qt::Checked)
            continue;
        const QString path = item->data(kEntryRole).toString();
        ArchiveEntry entry;
        entry.path = path;
        judge_entry(entry);  // the name it gets in the folder: the one the deleted list may hold
        if (go_on_with(this, entry.name, workspace_.deleted_addons(), dialogs_))
            entries.push_back(path);
    }
    set_list_tall(false);
    if (entries.isEmpty())
        return {tr(" No file of %1 was installed: none was checked.").arg(shown_text(archive))};
    const ArchiveInstallResult result = workspace_.install_archive(archive, entries, destination_box_->text());
    if (result.started)
        return {tr(" Unpacking %1 ...").arg(shown_text(archive))};
    return archive_texts(result);
}

QStringList InstallWindow::archive_texts(const ArchiveInstallResult& result) const {
    if (!result.status)
        return {QLatin1Char(' ') + result.status.message()};
    QStringList texts;
    for (const InstallResult& one : result.installed) {
        if (one.placed)
            texts.push_back(tr(" Installed %1 to %2").arg(shown_text(one.source), shown_text(one.target)));
        else
            texts.push_back(QLatin1Char(' ') + one.status.message());
    }
    for (const ArchiveInstallResult::Refusal& refused : result.refused) {
        if (refused.why != ArchiveEntry::Refused::No)
            texts.push_back(tr(" Not installed: %1 (%2)").arg(shown_text(refused.path), refusal_text(refused.why)));
        else
            texts.push_back(QLatin1Char(' ') + refused.status.message());
    }
    return texts;
}

void InstallWindow::archive_finished(const ArchiveInstallResult& result) {
    const QList<QListWidgetItem*> unpacking =
        results_list_->findItems(tr(" Unpacking %1 ...").arg(shown_text(result.archive)), Qt::MatchExactly);
    const QStringList texts = archive_texts(result);
    if (unpacking.isEmpty()) {
        results_list_->addItems(texts);
        return;
    }
    const int row = results_list_->row(unpacking.constFirst());
    delete results_list_->takeItem(row);
    results_list_->insertItems(row, texts);
}

void InstallWindow::set_list_tall(bool tall) {
    const int growth = tall ? fontMetrics().height() * kArchiveRows : 0;
    const int by = growth - list_growth_;
    if (by == 0)
        return;
    list_growth_ = growth;
    results_list_->resize(results_list_->width(), results_list_->height() + by);
    for (QPushButton* button : {install_button_, change_button_, cancel_button_})
        button->move(button->x(), button->y() + by);
    setFixedSize(width(), height() + by);
}

}  // namespace kitvane
