// The install window's list of files to choose from: the files given and each archive's files
// under its name, and what became of the files installed from them.
#include "windows/install_window.h"

#include "platform/file_path.h"
#include "platform/path_bytes.h"

#include "windows/already_tried.h"


#include <algorithm>

namespace kitvane {

namespace {

// What a row of the list is, the file (or archive) it belongs to, and for an archive's file its
// name in the archive.
constexpr int kEntryRole = Qt::UserRole + 1;
constexpr int kSourceRole = Qt::UserRole + 2;
constexpr int kKindRole = Qt::UserRole + 3;
enum class Row { File, Reading, Heading, Entry, Note };
// The most rows the list grows by while it shows files to choose from.
constexpr int kMostExtraRows = 16;
// The rows the list shows at its own height.
constexpr int kOwnRows = 2;

Row row_kind(const QListWidgetItem* item) { return Row(item->data(kKindRole).toInt()); }

QListWidgetItem* add_row(QListWidget* list, Row kind, const QString& source, const QString& text) {
    auto* item = new QListWidgetItem(text);
    item->setData(kKindRole, int(kind));
    item->setData(kSourceRole, source);
    item->setFlags(Qt::ItemIsEnabled);
    list->addItem(item);
    return item;
}

void make_checkable(QListWidgetItem* item, bool checked) {
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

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

void InstallWindow::show_files(const QStringList& files) {
    const quint64 id = ++listing_id_;
    waiting_ = files;
    listed_.clear();
    reading_.clear();
    shown_listings_ = 0;
    results_list_->clear();
    for (const QString& file : files) {
        if (is_archive(file)) {
            add_row(results_list_, Row::Reading, file, tr(" Reading %1 ...").arg(shown_text(file)));
            reading_.push_back(file);
        } else {
            make_checkable(add_row(results_list_, Row::File, file, tr(" To install: ") + file), true);
        }
    }
    fit_list_to_rows();
    // While the files wait to be chosen, Enter installs them; not before every archive is read.
    install_button_->setEnabled(reading_.isEmpty());
    install_button_->setDefault(reading_.isEmpty() && !waiting_.isEmpty());
    if (reading_.isEmpty())
        return;
    reader_.run([box = listings_, lister = lister_, id, archives = reading_] {
        Listed listed;
        listed.id = id;
        for (const QString& archive : archives) {
            listed.archives.emplace_back(archive, lister(archive));
            box->put(listed);  // each archive shows as soon as it is read
        }
    });
}

void InstallWindow::take_listing() {
    std::optional<Listed> listed = listings_->take();
    if (!listed || listed->id != listing_id_)
        return;  // later files took over
    for (; shown_listings_ < listed->archives.size(); ++shown_listings_) {
        const auto& [archive, listing] = listed->archives[shown_listings_];
        // The first line still reading is this archive's: they are read in the list's order.
        for (int row = 0; row < results_list_->count(); ++row) {
            if (row_kind(results_list_->item(row)) == Row::Reading) {
                show_listing(row, archive, listing);
                break;
            }
        }
        reading_.removeOne(archive);
    }
    fit_list_to_rows();
    if (!reading_.isEmpty())
        return;
    install_button_->setEnabled(true);
    install_button_->setDefault(!waiting_.isEmpty());
}

void InstallWindow::show_listing(int row, const QString& archive, const ArchiveListing& listing) {
    delete results_list_->takeItem(row);
    std::vector<QListWidgetItem*> rows;
    const auto row_of = [&](Row kind, const QString& text) {
        auto* item = new QListWidgetItem(text);
        item->setData(kKindRole, int(kind));
        item->setData(kSourceRole, archive);
        item->setFlags(Qt::ItemIsEnabled);
        rows.push_back(item);
        return item;
    };
    if (!listing.status) {
        // Nothing of it can be installed: it no longer waits.
        row_of(Row::Note, QLatin1Char(' ') + listing.status.message());
        waiting_.removeOne(archive);
    } else {
        listed_.push_back(archive);
        row_of(Row::Heading, tr(" Files in %1 (the checked ones will be installed):").arg(shown_text(archive)));
        for (const ArchiveEntry& entry : listing.entries) {
            if (entry.folder)
                continue;
            if (entry.refused != ArchiveEntry::Refused::No) {
                QListWidgetItem* item =
                    row_of(Row::Note, tr("    %1 - never installed: %2").arg(shown_text(entry.path), refusal_text(entry.refused)));
                item->setData(kEntryRole, entry.path);
                item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
                continue;
            }
            QListWidgetItem* item = row_of(Row::Entry, QLatin1Char(' ') + shown_text(entry.path));
            item->setData(kEntryRole, entry.path);
            make_checkable(item, entry.addon);
        }
    }
    for (QListWidgetItem* item : rows)
        results_list_->insertItem(row++, item);
}

// Walks the list in its order: each file checked is installed as a single file is, and the files
// checked of each archive together, as one step.
QStringList InstallWindow::install_waiting() {
    waiting_.clear();
    listed_.clear();
    install_button_->setDefault(false);
    QStringList texts;
    QString archive;
    QStringList entries;
    bool in_archive = false;
    const auto finish_archive = [&] {
        if (in_archive)
            texts += install_entries(archive, entries);
        in_archive = false;
        entries.clear();
    };
    std::vector<QListWidgetItem*> rows;
    for (int row = 0; row < results_list_->count(); ++row)
        rows.push_back(results_list_->item(row));
    bool any_checked = false;
    for (const QListWidgetItem* item : rows) {
        const QString source = item->data(kSourceRole).toString();
        const bool checked = item->data(Qt::CheckStateRole).isValid() && item->checkState() == Qt::Checked;
        any_checked = any_checked || checked;
        switch (row_kind(item)) {
        case Row::File:
            finish_archive();
            if (checked)
                texts += install_one(source);
            break;
        case Row::Heading:
            finish_archive();
            archive = source;
            in_archive = true;
            break;
        case Row::Entry: {
            if (!checked)
                break;
            const QString path = item->data(kEntryRole).toString();
            ArchiveEntry entry;
            entry.path = path;
            judge_entry(entry);  // the name it gets in the folder: the one the deleted list may hold
            if (go_on_with(this, entry.name, workspace_.deleted_addons(), dialogs_))
                entries.push_back(path);
            break;
        }
        case Row::Reading:
        case Row::Note:
            break;
        }
    }
    finish_archive();
    fit_list_to_rows();
    if (texts.isEmpty())
        texts.push_back(any_checked ? tr(" Nothing was installed.") : tr(" Nothing was installed: no file was checked."));
    return texts;
}

QStringList InstallWindow::install_entries(const QString& archive, const QStringList& entries) {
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
        fit_list_to_rows();
        return;
    }
    const int row = results_list_->row(unpacking.constFirst());
    delete results_list_->takeItem(row);
    results_list_->insertItems(row, texts);
    fit_list_to_rows();
}

void InstallWindow::fit_list_to_rows() {
    set_list_growth(std::clamp(results_list_->count() - kOwnRows, 0, kMostExtraRows));
}

void InstallWindow::set_list_growth(int rows) {
    // A row with a check box stands a little taller than a line of text.
    int row_height = fontMetrics().height();
    for (int row = 0; row < std::min(results_list_->count(), 3); ++row)
        row_height = std::max(row_height, results_list_->sizeHintForRow(row));
    const int growth = row_height * rows;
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
