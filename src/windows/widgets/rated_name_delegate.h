#pragma once

#include <QStyledItemDelegate>

namespace kitvane {

// Draws a row of a file list: the name, and the add-on's rating right-aligned after it in a
// quieter colour. Its tool tip gives the name, the rating and the first line of the notes.
class RatedNameDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The tool tip of a row.
    static QString tool_tip(const QModelIndex& index);
};

}  // namespace kitvane
