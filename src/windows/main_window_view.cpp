// The View menu of the main window: the order of the lists' names, kept across starts in the
// program's own view settings file, and the Preview window of the add-on shown.
#include "windows/main_window.h"
#include "windows/preview_window.h"

#include "settings/view_settings.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace kitvane {

namespace {

QString view_settings_path(const Workspace& workspace) {
    return workspace.program_files().folder().file(ViewSettings::file_name());
}

}  // namespace

void MainWindow::create_view_menu(QMenu* view) {
    view_menu_ = view;
    auto* group = new QActionGroup(view);
    group->setExclusive(true);
    const struct {
        SortOrder order;
        const char* name;
        QString text;
    } orders[] = {
        {SortOrder::Name, "SORTNAME", tr("Sort by Name")},
        {SortOrder::Modified, "SORTMODIFIED", tr("Sort by Date Modified")},
        {SortOrder::Size, "SORTSIZE", tr("Sort by Size")},
        {SortOrder::Rating, "SORTRATING", tr("Sort by Rating")},
    };
    const ViewSettings stored = ViewSettings::load(view_settings_path(workspace_));
    workspace_.set_sort(stored.sort);
    for (const auto& order : orders) {
        QAction* action = view->addAction(order.text);
        action->setObjectName(QString::fromLatin1(order.name));
        action->setCheckable(true);
        action->setChecked(order.order == stored.sort);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, sort = order.order] { set_sort(sort); });
    }
    view->addSeparator();
    QAction* preview = view->addAction(tr("Preview"));
    preview->setObjectName(QStringLiteral("PREVIEWITEM"));
    preview->setShortcut(QKeySequence(Qt::Key_F3));
    preview->setShortcutContext(Qt::ApplicationShortcut);
    connect(preview, &QAction::triggered, this, &MainWindow::open_preview);
}

// Another order: the lists take it at once, and the next start shows it again. A settings file
// that cannot be written only means the default order next time.
void MainWindow::set_sort(SortOrder order) {
    workspace_.set_sort(order);
    ViewSettings view;
    view.sort = order;
    (void)view.save(view_settings_path(workspace_));
}

// "Preview": non-modal, created once and kept while the program runs.
void MainWindow::open_preview() {
    if (!preview_window_)
        preview_window_ = new PreviewWindow(
            workspace_, PreviewWindow::place_file_in(workspace_.program_files().folder().path()), this);
    preview_window_->show();
    preview_window_->raise();
}

}  // namespace kitvane
