/*
 * Passes jobs from the runner's own thread to one worker thread and back. start() queues a job,
 * run() takes it and does its work, and the doorbell brings take_finished() back to the runner's
 * thread, where finish() calls `done` and frees the keys. The queues, the keys and the running
 * job's details are shared under mutex_, while progress and cancellation go through the atomics in
 * JobControl.
 */
#include "addons/job_runner.h"

#include <algorithm>

namespace kitvane {

// thread_ is declared last in the class, so the members run() uses are built before it starts.
JobRunner::JobRunner(QObject* parent)
    : QObject(parent), bell_(new Doorbell(this, [this] { take_finished(); })), thread_([this] { run(); }) {}

JobRunner::~JobRunner() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
        if (running_)
            running_->cancelled_ = true;
    }
    wake_.notify_all();
    // Returns only once the work under way has returned, so work that seldom looks at cancelled()
    // holds this up.
    thread_.join();
}

void JobRunner::start(const QString& key, const QString& name, qint64 total, Work work, Done done) {
    start(QStringList{key}, name, total, std::move(work), std::move(done));
}

void JobRunner::start(const QStringList& keys, const QString& name, qint64 total, Work work, Done done) {
    const bool was_busy = busy();
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({keys, name, total, std::move(work), std::move(done), std::make_shared<JobControl>()});
        keys_.insert(keys_.end(), keys.cbegin(), keys.cend());
    }
    wake_.notify_all();
    if (!was_busy)
        Q_EMIT busy_changed(true);
}

void JobRunner::cancel() {
    std::lock_guard lock(mutex_);
    if (running_)
        running_->cancelled_ = true;
    // A job that has not begun yet stops at its first piece.
    for (Job& job : queue_)
        job.control->cancelled_ = true;
}

bool JobRunner::busy() const {
    std::lock_guard lock(mutex_);
    return !keys_.empty();
}

bool JobRunner::busy_with(const QString& key) const {
    std::lock_guard lock(mutex_);
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

JobRunner::Progress JobRunner::progress() const {
    std::lock_guard lock(mutex_);
    if (!running_)
        return {};
    return {running_name_, running_->done_.load(std::memory_order_relaxed), running_total_};
}

void JobRunner::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            // The job leaves the queue here, so running_ shares its control to keep it within
            // reach of cancel() and progress().
            job = std::move(queue_.front());
            queue_.pop_front();
            running_ = job.control;
            running_name_ = job.name;
            running_total_ = job.total;
        }
        // Runs without the lock, so the other methods need not wait for the work.
        job.work(*job.control);
        std::lock_guard lock(mutex_);
        running_.reset();
        // The job's key stays busy until its `done` has run: until then the lists do not show
        // what it did.
        finished_.push_back(std::move(job));
        // One ring serves a whole batch: if three jobs end before take_finished() runs, only the
        // first rings.
        if (finished_.size() == 1)
            bell_->ring();
    }
}

void JobRunner::take_finished() {
    std::deque<Job> finished;
    {
        std::lock_guard lock(mutex_);
        finished.swap(finished_);
    }
    for (Job& job : finished)
        finish(std::move(job));
}

void JobRunner::finish(Job job) {
    // Called without the lock and with the keys still held, so `done` may call start(); the runner
    // then stays busy and no busy_changed is sent in between.
    if (job.done)
        job.done();
    bool now_idle = false;
    {
        std::lock_guard lock(mutex_);
        for (const QString& key : job.keys)
            keys_.erase(std::find(keys_.begin(), keys_.end(), key));
        now_idle = keys_.empty();
    }
    idle_.notify_all();
    if (now_idle)
        Q_EMIT busy_changed(false);
}

}  // namespace kitvane
