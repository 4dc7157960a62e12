/*
 * An event filter on the list's viewport, where drag events arrive, judges each drag with takes()
 * and consumes it, so the view's own drop handling does not run for it. An accepted drop goes out
 * as one signal: names where the data is a drag from an add-on list, URLs otherwise. Other events
 * go on to the base class.
 */
#include "windows/list_drops.h"

#include "windows/widgets/file_list_view.h"

#include <QDropEvent>
#include <QMimeData>

namespace kitvane {

ListDrops::ListDrops(FileListView* view) : QObject(view), view_(view) {
    view->setDragEnabled(true);
    view->viewport()->setAcceptDrops(true);
    view->viewport()->installEventFilter(this);
}

bool ListDrops::takes(const QMimeData* data) const {
    if (!data)
        return false;
    // Tested before the URLs, so that a name dropped back on a list of its own folder is refused
    // even if the data carries URLs too.
    if (const std::optional<AddonList::Dragged> dragged = AddonList::dragged(data))
        return dragged->folder != view_->list().folder();
    return data->hasUrls();
}

bool ListDrops::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (takes(drag->mimeData())) {
            // Copy, whatever was proposed: the files are moved here, and the program they come
            // from has nothing left to delete.
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QMimeData* data = drop->mimeData();
        if (!takes(data)) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        if (const std::optional<AddonList::Dragged> dragged = AddonList::dragged(data))
            Q_EMIT names_dropped(dragged->folder, dragged->names);
        else
            Q_EMIT urls_dropped(data->urls());
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

}  // namespace kitvane
