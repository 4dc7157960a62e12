#pragma once

#include "addons/addon_list.h"

#include <QAbstractListModel>
#include <QMimeData>
#include <QStringList>

#include <optional>

namespace kitvane {

// The names of an AddonList for a list view. It holds a shared copy of the list's names, taken
// again whenever the list changes, so a folder of a hundred thousand files costs one reset.
class AddonListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit AddonListModel(const AddonList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // A name can be dragged: it carries the list's folder and the name, and nothing a file
    // manager would take for a file.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

    struct Dragged {
        QString folder;
        QString name;
    };
    // The folder and name a drag from a list carries, or nothing for any other drag.
    static std::optional<Dragged> dragged(const QMimeData* data);

    // The row of a name, or -1 when it is not listed. The names are sorted, so this is a search
    // by halves.
    int row_of(const QString& name) const;
    QString name_at(int row) const;

private:
    void release();
    void reload();

    const AddonList& list_;
    QStringList names_;
    bool resetting_ = false;  // released the names; reload() ends the reset
};

}  // namespace kitvane
