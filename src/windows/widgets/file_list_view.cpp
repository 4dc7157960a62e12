#include "windows/widgets/file_list_view.h"

#include "windows/widgets/rated_name_delegate.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace kitvane {

namespace {

// The width of the focus frame, in pixels.
constexpr int kFocusFrameWidth = 2;

}  // namespace

FileListView::FileListView(AddonList& list, QItemSelectionModel& selection, QWidget* parent)
    : QListView(parent), list_(list) {
    setModel(&list_);
    QItemSelectionModel* own = selectionModel();
    setSelectionModel(&selection);
    delete own;
    // Click, Ctrl+click, Shift+click, Shift and the arrows, Ctrl+A: several names at once; a
    // plain click still selects one.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row is one line of text: the view need not measure a hundred thousand of them.
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    // Each row shows its add-on's rating after the name, and tells its notes' first line.
    setItemDelegate(new RatedNameDelegate(this));

    // A click on the name highlighted already changes no selection, yet shows that name again.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && selectionModel()->isSelected(index))
            Q_EMIT picked();
    });
    // A double click acts on the name double-clicked, with the others selected. With Ctrl its
    // first click took a selected name out of the selection: it is selected again first.
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!index.isValid())
            return;
        if (!selectionModel()->isSelected(index))
            as_user([&] {
                selectionModel()->setCurrentIndex(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            });
        Q_EMIT chosen();
    });
}

template <typename Action>
void FileListView::as_user(Action action) {
    const QModelIndex before = currentIndex();
    const bool was_selected = before.isValid() && selectionModel()->isSelected(before);
    action();
    const QModelIndex now = currentIndex();
    if (now.isValid() && selectionModel()->isSelected(now) && (now != before || !was_selected))
        Q_EMIT picked();
}

void FileListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    // A name that leaves the list takes its highlight with it: the list, not the view, decides
    // what is highlighted next (a view of one selection would highlight the next name instead).
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.row() >= start && current.row() <= end)
        selectionModel()->clear();
    QListView::rowsAboutToBeRemoved(parent, start, end);
}

void FileListView::focusInEvent(QFocusEvent* event) {
    // Qt makes the first row current, unselected, when a list without a current row takes the
    // focus; Down would then select the second name. A list entered with nothing selected has
    // no current row.
    QListView::focusInEvent(event);
    if (!selectionModel()->hasSelection() && currentIndex().isValid())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    viewport()->update();
}

void FileListView::focusOutEvent(QFocusEvent* event) {
    QListView::focusOutEvent(event);
    viewport()->update();
}

QModelIndex FileListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // With no current row every key goes to the first name; End goes to the last.
    if (!currentIndex().isValid() && action == MoveEnd) {
        const int rows = model()->rowCount();
        return rows > 0 ? model()->index(rows - 1, 0) : QModelIndex();
    }
    return QListView::moveCursor(action, modifiers);
}

void FileListView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if ((event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) != Qt::NoModifier)
            break;
        if (selectionModel()->hasSelection())
            Q_EMIT chosen();
        event->accept();
        return;
    case Qt::Key_Delete:
        if (event->modifiers() != Qt::NoModifier)
            break;
        Q_EMIT delete_pressed();
        event->accept();
        return;
    case Qt::Key_Space:
        // Space takes the name at the keyboard position into the selection, or out of it.
        if (event->modifiers() != Qt::NoModifier || !currentIndex().isValid())
            break;
        as_user([&] {
            selectionModel()->select(currentIndex(), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
        });
        event->accept();
        return;
    default:
        break;
    }
    as_user([&] { QListView::keyPressEvent(event); });
}

void FileListView::keyboardSearch(const QString& search) {
    as_user([&] { QListView::keyboardSearch(search); });
}

void FileListView::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton ? QPersistentModelIndex(indexAt(event->position().toPoint()))
                                                 : QPersistentModelIndex();
    // A press without keys on one of several names selected may start a drag of them all: the
    // selection stays as it is until the button is released without one.
    pressed_in_many_ = pressed_.isValid() && event->modifiers() == Qt::NoModifier &&
                       selectionModel()->isSelected(pressed_) && selectionModel()->selectedRows().size() > 1;
    if (pressed_in_many_) {
        selectionModel()->setCurrentIndex(pressed_, QItemSelectionModel::NoUpdate);
        event->accept();
        return;
    }
    as_user([&] { QListView::mousePressEvent(event); });
}

// Within the list a press-and-drag moves the highlight, as in any list of one choice; a name
// carried out of the list starts a drag, which the other list takes. The drag carries the name
// pressed: it is highlighted (and picked) again as the drag starts.
void FileListView::mouseMoveEvent(QMouseEvent* event) {
    const bool carried_out = dragEnabled() && (event->buttons() & Qt::LeftButton) && state() == DragSelectingState &&
                             !viewport()->rect().contains(event->position().toPoint());
    if (pressed_in_many_) {
        // The selected names leave together once the pointer leaves the list; within it the
        // selection stays.
        if (carried_out || ((event->buttons() & Qt::LeftButton) && !viewport()->rect().contains(event->position().toPoint()))) {
            pressed_in_many_ = false;
            if (dragEnabled())
                startDrag(model()->supportedDragActions());
            pressed_ = QPersistentModelIndex();
        }
        return;
    }
    if (carried_out) {
        if (pressed_.isValid()) {
            as_user([&] {
                selectionModel()->setCurrentIndex(pressed_, QItemSelectionModel::ClearAndSelect |
                                                                QItemSelectionModel::Rows);
            });
            startDrag(model()->supportedDragActions());
        }
        setState(NoState);
        pressed_ = QPersistentModelIndex();
        return;
    }
    // A press-and-drag without keys moves the one highlight along, as in a list of one choice;
    // with Shift or Ctrl it takes the range, as Qt does.
    if ((event->buttons() & Qt::LeftButton) && event->modifiers() == Qt::NoModifier && state() == DragSelectingState) {
        const QModelIndex at = indexAt(event->position().toPoint());
        if (at.isValid() && at != currentIndex())
            as_user([&] { selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows); });
        return;
    }
    const bool drag_enabled = dragEnabled();
    setDragEnabled(false);
    as_user([&] { QListView::mouseMoveEvent(event); });
    setDragEnabled(drag_enabled);
}

void FileListView::mouseReleaseEvent(QMouseEvent* event) {
    if (std::exchange(pressed_in_many_, false)) {
        // Released where it was pressed: a plain click, which selects that one name.
        const QModelIndex released = indexAt(event->position().toPoint());
        if (released.isValid() && released == QModelIndex(pressed_))
            as_user([&] {
                selectionModel()->setCurrentIndex(released, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            });
        Q_EMIT clicked(released);
        event->accept();
        return;
    }
    QListView::mouseReleaseEvent(event);
}

void FileListView::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    if (!hasFocus())
        return;
    // The focus frame: inside the names' area, in the palette's highlight colour, which stands
    // out from the list's background and text under light and dark palettes alike.
    QPainter painter(viewport());
    QPen pen(palette().color(QPalette::Active, QPalette::Highlight), kFocusFrameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qreal inset = kFocusFrameWidth / 2.0;
    painter.drawRect(QRectF(viewport()->rect()).adjusted(inset, inset, -inset, -inset));
}

}  // namespace kitvane
