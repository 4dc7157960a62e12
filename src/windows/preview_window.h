#pragma once

#include "addons/latest_job.h"
#include "addons/workspace.h"

#include <QImage>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <memory>

namespace kitvane {

// Who puts a window on the screen: the program, or the compositor (Wayland), which never tells a
// program where its windows stand nor lets it move them.
enum class WindowPlacement { ByProgram, ByCompositor };
// This session's: by the compositor on Wayland.
WindowPlacement window_placement();

// The Preview window (View > Preview): the picture of the add-on the info pane shows, found by
// find_preview(), or "No preview". The picture is read and scaled on a thread of its own; only the
// newest add-on's is shown, an earlier one's dropped. The window keeps its size across starts in a
// small file of its own (`place_file`). Where the program places windows it keeps its place too,
// and first opens beside the main window, never over its controls; where the compositor does, it
// is a tool window of the main window, which the compositor places beside it, and no place is
// kept (the program never learns one).
class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    PreviewWindow(Workspace& workspace, QString place_file, QWidget* main_window,
                  WindowPlacement placement = window_placement());
    ~PreviewWindow() override;

    // Shows the add-on `name` of the lists (the folder of the list that holds it).
    void show_addon(const QString& name);
    // What the window shows: "No preview", or the picture's size; and whether a picture is still
    // being read.
    QString shown() const;
    bool loading() const { return loading_; }

    // The file that keeps the place: beside KVSET.KVD in the program folder.
    static QString place_file_in(const QString& program_folder);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Answer {
        quint64 id = 0;
        QImage image;  // null: no preview
    };
    void take();
    void load();
    void save_place() const;
    void place_beside(const QRect& room);

    Workspace& workspace_;
    QString place_file_;
    QWidget* main_window_;
    WindowPlacement placement_;
    QLabel* picture_ = nullptr;
    QString name_;
    QImage image_;
    bool loading_ = false;
    bool placed_ = false;
    quint64 id_ = 0;
    LatestJob loader_;
    std::shared_ptr<AnswerBox<Answer>> answers_;
};

}  // namespace kitvane
