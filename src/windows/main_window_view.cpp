// The View menu: the Preview window of the add-on shown.
#include "windows/main_window.h"
#include "windows/preview_window.h"

#include <QAction>
#include <QMenuBar>

namespace kitvane {

void MainWindow::create_view_menu(QMenuBar* bar) {
    view_menu_ = bar->addMenu(tr("View"));
    view_menu_->setObjectName(QStringLiteral("VIEW"));
    QAction* preview = view_menu_->addAction(tr("Preview"));
    preview->setObjectName(QStringLiteral("PREVIEWITEM"));
    preview->setShortcut(QKeySequence(Qt::Key_F3));
    preview->setShortcutContext(Qt::ApplicationShortcut);
    connect(preview, &QAction::triggered, this, &MainWindow::open_preview);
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
