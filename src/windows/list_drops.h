#pragma once

#include <QList>
#include <QMimeData>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace kitvane {

class FileListView;

// Takes drops on one file list of the main window: files dragged from a file manager, and a
// name dragged from the other list. It lets the list's names be dragged too. What was dropped
// is handed on through the signals; the window decides what to do with it.
class ListDrops : public QObject {
    Q_OBJECT
public:
    // Takes drops on `view` from now on; lives as long as the view.
    explicit ListDrops(FileListView* view);

Q_SIGNALS:
    // Anything a file manager drops: files, folders, or links that name no local file.
    void urls_dropped(const QList<QUrl>& urls);
    // Names dragged from a list showing `folder` (never this list's own folder).
    void names_dropped(const QString& folder, const QStringList& names);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool takes(const QMimeData* data) const;

    FileListView* view_;
};

}  // namespace kitvane
