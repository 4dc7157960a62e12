#pragma once

#include "addons/addon_list.h"
#include "windows/widgets/addon_list_model.h"

#include <QListView>

namespace kitvane {

// A file list of the main window: the names of one AddonList, one of them selectable. The
// selection the user makes goes to the list; a selection the list makes (a refresh keeping
// the name, another folder dropping it) shows here.
class FileListView : public QListView {
    Q_OBJECT
public:
    explicit FileListView(AddonList& list, QWidget* parent = nullptr);

    AddonList& list() const { return list_; }
    AddonListModel& names() const { return *model_; }

Q_SIGNALS:
    // A name was clicked, or the selection was moved with the keyboard.
    void picked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void show_list_selection();
    void user_selected();

    AddonList& list_;
    AddonListModel* model_;
    bool following_list_ = false;
};

}  // namespace kitvane
