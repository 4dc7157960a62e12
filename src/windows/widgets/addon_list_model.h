#pragma once

#include "addons/addon_list.h"

#include <QAbstractListModel>
#include <QStringList>

namespace kitvane {

// The names of an AddonList for a list view. It holds a shared copy of the list's names, taken
// again whenever the list changes, so a folder of a hundred thousand files costs one reset.
class AddonListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit AddonListModel(const AddonList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The row of a name, or -1 when it is not listed. The names are sorted, so this is a search
    // by halves.
    int row_of(const QString& name) const;
    QString name_at(int row) const;

private:
    void reload();

    const AddonList& list_;
    QStringList names_;
};

}  // namespace kitvane
