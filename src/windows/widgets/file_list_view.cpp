#include "windows/widgets/file_list_view.h"

#include <QKeyEvent>

namespace kitvane {

FileListView::FileListView(AddonList& list, QWidget* parent)
    : QListView(parent), list_(list), model_(new AddonListModel(list, this)) {
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row is one line of text: the view need not measure a hundred thousand of them.
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);

    // The model resets itself first (it was connected first), then the selection is shown again.
    connect(&list_, &AddonList::changed, this, &FileListView::show_list_selection);
    connect(&list_, &AddonList::selection_changed, this, &FileListView::show_list_selection);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &FileListView::user_selected);
    connect(this, &QAbstractItemView::clicked, this, &FileListView::picked);
    show_list_selection();
}

void FileListView::show_list_selection() {
    const int row = model_->row_of(list_.selection());
    following_list_ = true;
    if (row < 0) {
        selectionModel()->clearSelection();
    } else {
        const QModelIndex index = model_->index(row);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        scrollTo(index);
    }
    following_list_ = false;
}

void FileListView::user_selected() {
    if (following_list_)
        return;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    list_.select(selected.isEmpty() ? QString() : model_->name_at(selected.constFirst().row()));
}

void FileListView::keyPressEvent(QKeyEvent* event) {
    const QModelIndex before = currentIndex();
    QListView::keyPressEvent(event);
    const QModelIndex after = currentIndex();
    if (after.isValid() && after != before && selectionModel()->isSelected(after))
        Q_EMIT picked();
}

}  // namespace kitvane
