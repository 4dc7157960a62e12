#pragma once

#include <QTimer>
#include <QWidget>

class QProgressBar;
class QPushButton;

namespace kitvane {

class JobRunner;

// The progress of the slow file work, over the status line: the add-on's name, the bytes done of
// the total, and a Cancel button. It shows only for a job that lasts a moment (a short one
// comes and goes unseen) and hides when the last job is done.
class JobBar : public QWidget {
    Q_OBJECT
public:
    // The delay before a job shows.
    static constexpr int kShowAfterMs = 300;

    JobBar(JobRunner& jobs, QWidget* parent);

    QProgressBar* bar() const { return bar_; }
    QPushButton* cancel_button() const { return cancel_; }

private:
    void busy_changed(bool busy);
    void show_progress();

    JobRunner& jobs_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    QTimer show_timer_;
    QTimer update_timer_;
};

}  // namespace kitvane
