#pragma once

#include "addons/addon_list.h"

#include <QAbstractListModel>
#include <QMimeData>
#include <QStringList>

#include <optional>

namespace kitvane {

// The names of an AddonList for a list view. It holds a shared copy of the list's names, taken
// again whenever the list changes: a new folder or a refresh costs one reset, and one name
// leaving or joining (a move) costs one row removed or inserted, whatever the folder's size.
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
    void reload();
    void row_about_to_leave(int row);
    void row_about_to_join(int row);
    void row_changed_done();
    // The names shown: the copy, or the list's own while one row changes, so that the change
    // does not copy them all.
    const QStringList& names() const { return changing_row_ != RowChange::None ? list_.names() : names_; }

    const AddonList& list_;
    QStringList names_;
    enum class RowChange { None, Leaving, Joining };
    RowChange changing_row_ = RowChange::None;
};

}  // namespace kitvane
