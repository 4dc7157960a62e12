// The main window while slow file work runs: the progress bar over the status line, the Edit
// menu's history, the controls that wait, and a close that asks.
#include "windows/main_window.h"

#include "platform/path_bytes.h"
#include "windows/app_info.h"
#include "windows/edit_history.h"
#include "windows/job_bar.h"
#include "windows/step_texts.h"
#include "windows/widgets/file_list_view.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QAction>

namespace kitvane {

void MainWindow::create_job_controls() {
    job_bar_ = new JobBar(workspace_.jobs(), client_);
    job_bar_->setGeometry(status_line_->geometry());
    history_ = new EditHistory(workspace_, [this](const Outcome& outcome) { report(outcome, Side::Disabled); }, this);
    // Escape cancels the running job, wherever the focus is in this window; it is taken only
    // while a job runs.
    auto* cancel = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    cancel->setContext(Qt::WindowShortcut);
    cancel->setEnabled(false);
    connect(cancel, &QShortcut::activated, this, [this] { workspace_.jobs().cancel(); });
    connect(&workspace_.jobs(), &JobRunner::busy_changed, cancel, &QShortcut::setEnabled);
    addAction(history_->undo_action());
    addAction(history_->redo_action());
    connect(history_, &EditHistory::step_ran, this, &MainWindow::say_step_ran);
}

void MainWindow::connect_jobs() {
    // A step taken back or done again as a job is said by the history (say_step_ran).
    connect(&workspace_, &Workspace::job_finished, this, &MainWindow::job_finished);
    connect(&workspace_, &Workspace::step_done, this, &MainWindow::say_installed);
    connect(&workspace_.jobs(), &JobRunner::busy_changed, this, [this](bool busy) {
        show_busy_state();
        if (!busy && close_when_idle_)
            close();
    });
    for (const Side side : {Side::Disabled, Side::Active}) {
        QItemSelectionModel& selection = workspace_.selection(side);
        connect(&selection, &QItemSelectionModel::selectionChanged, this, &MainWindow::show_busy_state);
        connect(&selection, &QItemSelectionModel::currentChanged, this, &MainWindow::show_busy_state);
    }
    show_busy_state();
}

// The buttons that would act on an add-on a job works on wait until it is done.
void MainWindow::show_busy_state() {
    const bool disabled_busy = workspace_.busy(Side::Disabled, workspace_.selected_name(Side::Disabled));
    const bool active_busy = workspace_.busy(Side::Active, workspace_.selected_name(Side::Active));
    activate_button_->setEnabled(!disabled_busy);
    delete_disabled_button_->setEnabled(!disabled_busy);
    unactivate_button_->setEnabled(!active_busy);
    delete_active_button_->setEnabled(!active_busy);
}

void MainWindow::job_finished(const Outcome& outcome, Side side, Workspace::Origin origin, Step::Kind what) {
    show_busy_state();
    if (origin == Workspace::Origin::Forward && what == Step::Kind::Move)
        say_moved(outcome, side);
    report(outcome, side);
}

// Every install the workspace did in one go (the files of a drop, the files checked in the install
// window) is said in one line, once it is over.
void MainWindow::say_installed(const std::shared_ptr<Step>& step) {
    if (step->kind != Step::Kind::Install)
        return;
    installs_.push_back(step);
    if (installs_.size() > 1)
        return;  // the line is on its way
    QTimer::singleShot(0, this, [this] {
        status_line_->setText(StepTexts::installed(installs_, undo_keys()));
        installs_.clear();
    });
}

void MainWindow::say_step_ran(const Step& step, const Outcome& outcome, bool back) {
    if (const QString line = StepTexts::ran(step, outcome, back, undo_keys()); !line.isEmpty())
        status_line_->setText(line);
}

QString MainWindow::undo_keys() const { return history_->undo_action()->shortcut().toString(QKeySequence::NativeText); }

bool MainWindow::may_close_during_job() {
    JobRunner& jobs = workspace_.jobs();
    if (!jobs.busy())
        return true;
    const JobRunner::Progress running = jobs.progress();
    const bool wait = dialogs_.ask_yes_no(
        this, app_title(),
        tr("%1 is still being copied. Wait until the copy is done before closing?\n\nYes waits and then closes; "
                       "No cancels the copy (the add-on stays where it was) and closes.")
            .arg(shown_text(running.name)));
    if (!wait)
        jobs.cancel();
    close_when_idle_ = true;
    if (!jobs.busy())
        return true;
    return false;
}

}  // namespace kitvane
