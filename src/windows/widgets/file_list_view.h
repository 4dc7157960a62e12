#pragma once

#include "addons/addon_list.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QPersistentModelIndex>

namespace kitvane {

// A file list of the main window: the names of one AddonList, any of them selectable, through
// the list's one selection model, which the view shows and changes and nobody copies.
//
// From the keyboard: a list entered with nothing selected has no current row, so that Down or
// Home selects the first name and End the last; a list with a selection keeps it. While the
// list has the focus a frame is drawn round its names.
class FileListView : public QListView {
    Q_OBJECT
public:
    FileListView(AddonList& list, QItemSelectionModel& selection, QWidget* parent = nullptr);

    AddonList& list() const { return list_; }

Q_SIGNALS:
    // The user highlighted a name, whichever way (a click, a press-and-drag, the arrow keys,
    // Space, typing the first letters of a name), or clicked the name highlighted already.
    void picked();
    // A double click on a name, or Enter while a name is highlighted.
    void chosen();
    // The Delete key.
    void delete_pressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyboardSearch(const QString& search) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

protected Q_SLOTS:
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    // Runs what the user did, and says the name highlighted was picked where it changed.
    template <typename Action>
    void as_user(Action action);

    AddonList& list_;
    // The row a press of the left button fell on: a drag carries that name, whatever rows the
    // pointer crosses before it leaves the list.
    QPersistentModelIndex pressed_;
    // The press fell on one of several names selected: a drag carries them all.
    bool pressed_in_many_ = false;
};

}  // namespace kitvane
