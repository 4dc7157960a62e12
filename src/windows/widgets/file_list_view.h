#pragma once

#include "addons/addon_list.h"
#include "windows/widgets/addon_list_model.h"

#include <QListView>

namespace kitvane {

// A file list of the main window: the names of one AddonList, one of them selectable. The
// selection the user makes goes to the list; a selection the list makes (a refresh keeping
// the name, another folder dropping it) shows here.
//
// From the keyboard: a list entered with nothing selected has no current row, so that Down or
// Home selects the first name and End the last; a list with a selection keeps it. While the
// list has the focus a frame is drawn round its names.
class FileListView : public QListView {
    Q_OBJECT
public:
    explicit FileListView(AddonList& list, QWidget* parent = nullptr);

    AddonList& list() const { return list_; }
    AddonListModel& names() const { return *model_; }

Q_SIGNALS:
    // The user highlighted a name, whichever way (a click, a drag, the arrow keys, Space, typing
    // the first letters of a name), or clicked the name highlighted already.
    void picked();
    // A double click on a name, or Enter while a name is highlighted.
    void chosen();
    // The Delete key.
    void delete_pressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

protected Q_SLOTS:
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    void show_list_selection();
    void user_selected();

    AddonList& list_;
    AddonListModel* model_;
    bool following_list_ = false;
    bool user_selecting_ = false;
};

}  // namespace kitvane
