#include "windows/widgets/addon_list_model.h"

#include "platform/path_bytes.h"

#include <QMimeData>

#include <algorithm>

namespace kitvane {

namespace {

const QString kDraggedMimeType = QStringLiteral("application/x-kitvane-addon");

}  // namespace

AddonListModel::AddonListModel(const AddonList& list, QObject* parent)
    : QAbstractListModel(parent), list_(list), names_(list.names()) {
    connect(&list_, &AddonList::about_to_change, this, &AddonListModel::release);
    connect(&list_, &AddonList::changed, this, &AddonListModel::reload);
}

void AddonListModel::release() {
    if (resetting_)
        return;
    beginResetModel();
    resetting_ = true;
    names_ = QStringList();
}

void AddonListModel::reload() {
    if (!resetting_)
        beginResetModel();
    names_ = list_.names();
    resetting_ = false;
    endResetModel();
}

int AddonListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(names_.size()); }

QVariant AddonListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= names_.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return shown_text(names_[index.row()]);  // a name's bytes that are not UTF-8 show as U+FFFD
    return {};
}

int AddonListModel::row_of(const QString& name) const {
    if (name.isEmpty())
        return -1;
    const auto found = std::lower_bound(names_.cbegin(), names_.cend(), name, addon_name_less);
    // The list keeps its names sorted by this order, which tells every two names apart.
    return found != names_.cend() && *found == name ? int(found - names_.cbegin()) : -1;
}

QString AddonListModel::name_at(int row) const {
    return row >= 0 && row < names_.size() ? names_[row] : QString();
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
