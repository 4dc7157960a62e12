#include "windows/widgets/file_list_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kitvane {

namespace {

// The width of the focus frame, in pixels.
constexpr int kFocusFrameWidth = 2;

}  // namespace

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
    // A click on the name highlighted already changes no selection, yet shows that name again.
    connect(this, &QAbstractItemView::clicked, this, &FileListView::picked);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            Q_EMIT chosen();
    });
    show_list_selection();
}

void FileListView::show_list_selection() {
    const int row = model_->row_of(list_.selection());
    following_list_ = true;
    if (row < 0) {
        // A selection the list dropped leaves no row current either: the keyboard starts again
        // from the first name. One the user took away (Ctrl+Space) keeps its row current.
        if (!user_selecting_)
            selectionModel()->clear();
    } else {
        const QModelIndex index = model_->index(row);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        scrollTo(index);
    }
    following_list_ = false;
}

void FileListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    // A name that leaves the list takes its highlight with it: the list, not the view, decides
    // what is selected next (a view of one selection would highlight the next name instead).
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.row() >= start && current.row() <= end) {
        following_list_ = true;
        selectionModel()->clear();
        following_list_ = false;
    }
    QListView::rowsAboutToBeRemoved(parent, start, end);
}

void FileListView::user_selected() {
    if (following_list_)
        return;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    const QString name = selected.isEmpty() ? QString() : model_->name_at(selected.constFirst().row());
    // Rows that came or went around the highlighted name move it without another being picked.
    if (name == list_.selection())
        return;
    user_selecting_ = true;
    const bool named = list_.select(name);
    user_selecting_ = false;
    if (named)
        Q_EMIT picked();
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
        const int rows = model_->rowCount();
        return rows > 0 ? model_->index(rows - 1) : QModelIndex();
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
    default:
        break;
    }
    QListView::keyPressEvent(event);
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

// Within the list a press-and-drag moves the highlight, as in any list of one choice; a name
// carried out of the list starts a drag, which the other list takes.
void FileListView::mouseMoveEvent(QMouseEvent* event) {
    const bool carried_out = dragEnabled() && (event->buttons() & Qt::LeftButton) && state() == DragSelectingState &&
                             !viewport()->rect().contains(event->position().toPoint());
    if (carried_out) {
        startDrag(model()->supportedDragActions());
        setState(NoState);
        return;
    }
    const bool drag_enabled = dragEnabled();
    setDragEnabled(false);
    QListView::mouseMoveEvent(event);
    setDragEnabled(drag_enabled);
}

}  // namespace kitvane
