/*
 * A row whose index has a valid AddonList::RatingRole is drawn in two passes: the style draws it
 * with a shortened name, then the rating goes on top. Other rows are painted by the base class,
 * and their tip is the bare name. Both paths read from the index, so the delegate keeps no state
 * between calls.
 */
#include "windows/widgets/rated_name_delegate.h"

#include "addons/addon_list.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace kitvane {

namespace {

// Room between the name and the rating, and after the rating, in pixels.
constexpr int kGap = 6;
constexpr int kRightMargin = 3;

}  // namespace

void RatedNameDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QVariant rating = index.data(AddonList::RatingRole);
    if (!rating.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem item(option);
    // Fills the copy with the row's text, font and state; the name can then be shortened without
    // touching the model.
    initStyleOption(&item, index);
    const QString shown = QString::number(rating.toInt());
    // A rating 14 pixels wide takes 14 + 6 + 3 = 23; in a row of 100 the name gets 100 - 23 - 6 =
    // 71.
    const int rating_width = item.fontMetrics.horizontalAdvance(shown) + kGap + kRightMargin;
    // The name gives way to the rating where the row is too short for both.
    item.text = item.fontMetrics.elidedText(item.text, Qt::ElideRight, std::max(0, item.rect.width() - rating_width - kGap));
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    // The view paints further rows with this painter, so pen and font must be restored.
    painter->save();
    const bool selected = item.state & QStyle::State_Selected;
    QColor quiet = item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    quiet.setAlphaF(selected ? 0.75f : 0.55f);
    painter->setPen(quiet);
    QFont font = item.font;
    // A font sized in pixels reports -1 points and keeps its size.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 0.9);
    painter->setFont(font);
    painter->drawText(item.rect.adjusted(0, 0, -kRightMargin, 0), Qt::AlignRight | Qt::AlignVCenter, shown);
    painter->restore();
}

QString RatedNameDelegate::tool_tip(const QModelIndex& index) {
    const QString name = index.data(Qt::DisplayRole).toString();
    const QVariant rating = index.data(AddonList::RatingRole);
    if (!rating.isValid())
        return name;
    QString tip = name + QLatin1Char('\n') + tr("Rating: %1%").arg(rating.toInt());
    const QString line = index.data(AddonList::NotesLineRole).toString();
    if (!line.isEmpty())
        tip += QLatin1Char('\n') + line;
    return tip;
}

bool RatedNameDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) {
    // Returning true marks the event as handled; other help events go to the base class.
    if (event && event->type() == QEvent::ToolTip && index.isValid() && view) {
        QToolTip::showText(event->globalPos(), tool_tip(index), view->viewport(), view->visualRect(index));
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

}  // namespace kitvane
