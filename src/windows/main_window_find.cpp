// Finding add-ons in the main window: the find field over the right half of the status line's
// row, and what the lists show while it is open.
#include "windows/main_window.h"

#include "windows/widgets/file_list_view.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>

namespace kitvane {

void MainWindow::create_find_controls() {
    find_field_ = new QLineEdit(client_);
    find_field_->setObjectName(QStringLiteral("FIND"));
    find_field_->setAccessibleName(tr("Find add-ons"));
    find_field_->setPlaceholderText(tr("Find in names and notes"));
    find_field_->installEventFilter(this);
    find_field_->hide();
    find_counts_ = new QLabel(client_);
    find_counts_->setObjectName(QStringLiteral("FINDCOUNTS"));
    find_counts_->setAutoFillBackground(true);
    find_counts_->setPalette(QPalette());
    find_counts_->hide();

    find_action_ = new QAction(tr("Find"), this);
    find_action_->setObjectName(QStringLiteral("FINDACTION"));
    find_action_->setShortcut(QKeySequence::Find);
    find_action_->setShortcutContext(Qt::WindowShortcut);
    addAction(find_action_);
    connect(find_action_, &QAction::triggered, this, &MainWindow::open_find);
    connect(find_field_, &QLineEdit::textChanged, this, [this](const QString& text) {
        workspace_.set_filter(text);
        show_find_counts();
    });
    // F5 reads both folders, and the info folder, again.
    read_again_action_ = new QAction(tr("Read the Folders Again"), this);
    read_again_action_->setObjectName(QStringLiteral("READAGAIN"));
    read_again_action_->setShortcut(QKeySequence(Qt::Key_F5));
    read_again_action_->setShortcutContext(Qt::WindowShortcut);
    addAction(read_again_action_);
    connect(read_again_action_, &QAction::triggered, this, [this] { workspace_.read_again(); });

    for (AddonList* list : {&workspace_.disabled_list(), &workspace_.active_list()}) {
        connect(list, &QAbstractItemModel::rowsInserted, this, &MainWindow::show_find_counts);
        connect(list, &QAbstractItemModel::rowsRemoved, this, &MainWindow::show_find_counts);
        connect(list, &QAbstractItemModel::modelReset, this, &MainWindow::show_find_counts);
    }
}

bool MainWindow::finding() const { return find_field_ && find_field_->isVisible(); }

// The field takes the right half of the status line's row and the status line the left half,
// so that nothing of the window is hidden while it is open.
void MainWindow::open_find() {
    if (!finding()) {
        // The clear button's picture comes from the icon theme, whose lookup (and the image
        // plugins it loads) would cost the start more than the rest of the window: the field
        // gets it when it is first opened.
        find_field_->setClearButtonEnabled(true);
        status_place_ = status_line_->geometry();
        const int half = status_place_.width() / 2;
        const QRect row = status_place_;
        status_line_->setGeometry(row.x(), row.y(), half, row.height());
        const int field_width = (row.width() - half) * 11 / 20;
        find_field_->setGeometry(row.x() + half, row.y(), field_width, row.height());
        find_counts_->setGeometry(row.x() + half + field_width, row.y(), row.width() - half - field_width, row.height());
        find_field_->show();
        find_counts_->show();
        find_field_->raise();
        find_counts_->raise();
        show_find_counts();
    }
    find_field_->setFocus(Qt::ShortcutFocusReason);
    find_field_->selectAll();
}

// Escape: the lists show every name again, and the row is the status line's alone.
void MainWindow::close_find() {
    if (!finding())
        return;
    const bool had_focus = find_field_->hasFocus();
    find_field_->clear();
    find_field_->hide();
    find_counts_->hide();
    status_line_->setGeometry(status_place_);
    if (had_focus)
        disabled_list_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::show_find_counts() {
    if (!finding())
        return;
    const QLocale locale = QLocale::system();
    const auto counted = [&locale](const AddonList& list) {
        return tr("%1 of %2").arg(locale.toString(list.names().size()), locale.toString(list.all_names().size()));
    };
    const QString disabled = counted(workspace_.disabled_list());
    const QString active = counted(workspace_.active_list());
    find_counts_->setText(QStringLiteral(" %1 | %2").arg(disabled, active));
    find_counts_->setToolTip(tr("Disabled add-ons shown: %1\nActive add-ons shown: %2").arg(disabled, active));
    find_counts_->setAccessibleName(find_counts_->toolTip());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == find_field_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            // The field takes Escape before the window's cancel of a running copy does.
            if (event->type() == QEvent::KeyPress)
                close_find();
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Return ||
                                                   key->key() == Qt::Key_Enter)) {
            // On to the names found.
            FileListView* list = workspace_.disabled_list().names().isEmpty() ? active_list_ : disabled_list_;
            list->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace kitvane
