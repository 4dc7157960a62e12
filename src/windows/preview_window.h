#pragma once

#include "addons/latest_job.h"
#include "addons/workspace.h"

#include <QImage>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <memory>

namespace kitvane {

// The Preview window (View > Preview): the picture of the add-on the info pane shows, found by
// find_preview(), or "No preview". The picture is read and scaled on a thread of its own; only the
// newest add-on's is shown, an earlier one's dropped. The window keeps its place and size across
// starts in a small file of its own (`place_file`), and first opens beside the main window, never
// over its controls.
class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    PreviewWindow(Workspace& workspace, QString place_file, QWidget* main_window);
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
