#include "windows/widgets/addon_list_model.h"

#include "platform/path_bytes.h"

#include <algorithm>

namespace kitvane {

AddonListModel::AddonListModel(const AddonList& list, QObject* parent)
    : QAbstractListModel(parent), list_(list), names_(list.names()) {
    connect(&list_, &AddonList::changed, this, &AddonListModel::reload);
}

void AddonListModel::reload() {
    beginResetModel();
    names_ = list_.names();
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
