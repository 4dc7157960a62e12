/*
 * Follows the job runner through its busy_changed signal and two timers. Going busy starts a
 * single-shot delay; when that runs out, the bar fills itself, shows and starts a repeating timer
 * that polls the runner's progress. Going idle stops both timers and hides the bar, so a job that
 * ends within the delay is not seen.
 */
#include "windows/job_bar.h"

#include "addons/job_runner.h"
#include "platform/path_bytes.h"
#include "windows/widgets/text_fit.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>

namespace kitvane {

namespace {

constexpr int kUpdateMs = 100;
// The bar counts in thousandths: its range is an int, files may be larger.
constexpr int kSteps = 1000;

}  // namespace

JobBar::JobBar(JobRunner& jobs, QWidget* parent)
    : QWidget(parent), jobs_(jobs), bar_(new QProgressBar(this)), cancel_(new QPushButton(tr("Cancel"), this)) {
    setObjectName(QStringLiteral("JOBBAR"));
    bar_->setObjectName(QStringLiteral("JOBPROGRESS"));
    cancel_->setObjectName(QStringLiteral("JOBCANCEL"));
    bar_->setRange(0, kSteps);
    bar_->setTextVisible(true);
    bar_->setAccessibleName(tr("Progress of the add-on being copied"));
    cancel_->setAccessibleName(tr("Cancel the copy"));
    cancel_->setAutoDefault(false);
    // Without focus the button leaves the keyboard where it was, even when it is clicked.
    cancel_->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(bar_, 1);
    row->addWidget(cancel_);
    setAutoFillBackground(true);
    // It lies over the status line on purpose, while a copy runs.
    mark_as_cover(this);
    hide();

    show_timer_.setSingleShot(true);
    show_timer_.setInterval(kShowAfterMs);
    update_timer_.setInterval(kUpdateMs);
    connect(&show_timer_, &QTimer::timeout, this, [this] {
        show_progress();
        show();
        raise();
        update_timer_.start();
    });
    connect(&update_timer_, &QTimer::timeout, this, &JobBar::show_progress);
    connect(cancel_, &QPushButton::clicked, this, [this] { jobs_.cancel(); });
    connect(&jobs_, &JobRunner::busy_changed, this, &JobBar::busy_changed);
}

void JobBar::busy_changed(bool busy) {
    if (busy) {
        // A repeated busy signal must not restart the delay, which would put off showing the bar.
        if (!isVisible() && !show_timer_.isActive())
            show_timer_.start();
        return;
    }
    show_timer_.stop();
    update_timer_.stop();
    hide();
}

void JobBar::show_progress() {
    const JobRunner::Progress progress = jobs_.progress();
    if (progress.name.isEmpty())
        return;  // between two jobs
    const QLocale locale = QLocale::system();
    // With 3,000,000 of 12,000,000 bytes done this gives 250. Multiplying first matters: done /
    // total in whole numbers would stay 0 until the end. A total of 0 shows an empty bar instead
    // of dividing by zero.
    bar_->setValue(progress.total > 0 ? int(std::min<qint64>(kSteps, progress.done * kSteps / progress.total)) : 0);
    bar_->setFormat(tr("Copying %1: %2 of %3")
                        .arg(shown_text(progress.name), locale.formattedDataSize(progress.done),
                             locale.formattedDataSize(progress.total)));
}

}  // namespace kitvane
