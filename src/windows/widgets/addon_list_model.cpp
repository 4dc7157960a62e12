/*
 * Presents an add-on list's names as rows and packs a dragged name into a private MIME format. The
 * list announces a single-row change before and after making it, and the model turns that pair
 * into Qt's begin and end calls. Between the two, reads go to the list itself, because the model
 * has let go of its own copy; afterwards it takes a new one.
 */
#include "windows/widgets/addon_list_model.h"

#include "platform/path_bytes.h"

#include <QMimeData>

#include <algorithm>
#include <utility>

namespace kitvane {

namespace {

const QString kDraggedMimeType = QStringLiteral("application/x-kitvane-addon");

}  // namespace

// The list is held by reference and must outlive the model's use.
AddonListModel::AddonListModel(const AddonList& list, QObject* parent)
    : QAbstractListModel(parent), list_(list), names_(list.names()) {
    connect(&list_, &AddonList::changed, this, &AddonListModel::reload);
    connect(&list_, &AddonList::name_about_to_leave, this, &AddonListModel::row_about_to_leave);
    connect(&list_, &AddonList::name_left, this, &AddonListModel::row_changed_done);
    connect(&list_, &AddonList::name_about_to_join, this, &AddonListModel::row_about_to_join);
    connect(&list_, &AddonList::name_joined, this, &AddonListModel::row_changed_done);
}

void AddonListModel::reload() {
    beginResetModel();
    names_ = list_.names();
    endResetModel();
}

void AddonListModel::row_about_to_leave(int row) {
    beginRemoveRows(QModelIndex(), row, row);
    // Letting go of the shared copy before the list edits its names keeps that edit from having to
    // duplicate them all. From here names() answers from the list.
    names_ = QStringList();
    changing_row_ = RowChange::Leaving;
}

void AddonListModel::row_about_to_join(int row) {
    beginInsertRows(QModelIndex(), row, row);
    names_ = QStringList();
    changing_row_ = RowChange::Joining;
}

void AddonListModel::row_changed_done() {
    // The state is cleared and the new copy taken before the end call, because views told of the
    // finished change read rows back through names() at once.
    const RowChange change = std::exchange(changing_row_, RowChange::None);
    names_ = list_.names();
    if (change == RowChange::Leaving)
        endRemoveRows();
    else if (change == RowChange::Joining)
        endInsertRows();
}

int AddonListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(names().size()); }

QVariant AddonListModel::data(const QModelIndex& index, int role) const {
    const QStringList& shown = names();
    // The upper bound matters while a row is leaving: the list may already be one name shorter
    // than the rows a view still knows.
    if (!index.isValid() || index.row() >= shown.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return shown_text(shown[index.row()]);  // a name's bytes that are not UTF-8 show as U+FFFD
    return {};
}

int AddonListModel::row_of(const QString& name) const {
    if (name.isEmpty())
        return -1;
    const QStringList& shown = names();
    // lower_bound gives the first name not less than the one sought, so equality must still be
    // checked. With names a and c, a search for b stops at c, row 1, and the answer is -1.
    const auto found = std::lower_bound(shown.cbegin(), shown.cend(), name, addon_name_less);
    // The list keeps its names sorted by this order, which tells every two names apart.
    return found != shown.cend() && *found == name ? int(found - shown.cbegin()) : -1;
}

QString AddonListModel::name_at(int row) const {
    const QStringList& shown = names();
    return row >= 0 && row < shown.size() ? shown[row] : QString();
}

}  // namespace kitvane

namespace kitvane {

Qt::ItemFlags AddonListModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags flags = QAbstractListModel::flags(index);
    return index.isValid() ? flags | Qt::ItemIsDragEnabled : flags;
}

QStringList AddonListModel::mimeTypes() const { return {kDraggedMimeType}; }

QMimeData* AddonListModel::mimeData(const QModelIndexList& indexes) const {
    if (indexes.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    // Only the first index's name travels. A zero byte divides folder from name, as neither can
    // contain one in a file path: "/a" and "b" become four bytes, which dragged() cuts at position
    // 2.
    data->setData(kDraggedMimeType, list_.folder().toUtf8() + '\0' + name_at(indexes.constFirst().row()).toUtf8());
    return data;
}

std::optional<AddonListModel::Dragged> AddonListModel::dragged(const QMimeData* data) {
    if (!data || !data->hasFormat(kDraggedMimeType))
        return std::nullopt;
    const QByteArray bytes = data->data(kDraggedMimeType);
    const qsizetype zero = bytes.indexOf('\0');
    if (zero < 0)
        return std::nullopt;
    return Dragged{QString::fromUtf8(bytes.first(zero)), QString::fromUtf8(bytes.sliced(zero + 1))};
}

}  // namespace kitvane
