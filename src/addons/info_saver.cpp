/*
 * Saves pass from save() through a queue to one writing thread, and their results come back
 * through report(). The thread in run() takes a job, writes it with the mutex released, and files
 * the result in done_ and, on failure, the record in unsaved_. A bell then brings report() to the
 * saver's own thread, which emits the signals and decides when failed records are queued again.
 * The mutex guards the queue, the job being written, the results and the failed records, while the
 * retry timer and its wait are handled only in report().
 */
#include "addons/info_saver.h"

#include "records/record_writer.h"

#include <algorithm>

namespace kitvane {

namespace {

Status write_one_record(const QString& path, const std::vector<RecordValue>& record) {
    RecordWriter writer;
    if (Status opened = writer.open(path); !opened)
        return opened;
    // The write's own error is returned; the result of closing after it is dropped so that it
    // cannot hide the cause.
    if (Status written = writer.write(record); !written) {
        (void)writer.close();
        return written;
    }
    // A record counts as saved only if closing succeeds too.
    return writer.close();
}

}  // namespace

InfoSaver::InfoSaver(QObject* parent) : InfoSaver(write_one_record, parent) {}

// An empty writer falls back to write_one_record. The thread starts last, once the members that
// run() uses exist.
InfoSaver::InfoSaver(Writer writer, QObject* parent)
    : QObject(parent),
      writer_(writer ? std::move(writer) : Writer(write_one_record)),
      bell_(new Doorbell(this, [this] { report(); })),
      thread_([this] { run(); }) {
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &InfoSaver::retry_unsaved);
}

// run() returns only with an empty queue, so the join waits for every queued write. Records in
// unsaved_ get no further try here.
InfoSaver::~InfoSaver() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void InfoSaver::save(const QString& path, std::vector<RecordValue> record, const QString& label) {
    {
        std::lock_guard lock(mutex_);
        unsaved_.erase(path);  // this save is newer
        queue({path, std::move(record), label});
    }
    wake_.notify_one();
}

// Keeps at most one job per path: with A, B queued, a new A gives A, B with the new record in A's
// old place.
void InfoSaver::queue(Job job) {
    const auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Job& one) { return one.path == job.path; });
    if (queued != queue_.end())
        *queued = std::move(job);
    else
        queue_.push_back(std::move(job));
}

QStringList InfoSaver::unsaved() const {
    QStringList labels;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [path, job] : unsaved_)
            labels << (job.label.isEmpty() ? path : job.label);
    }
    labels.sort();
    return labels;
}

void InfoSaver::retry_unsaved() {
    {
        std::lock_guard lock(mutex_);
        if (unsaved_.empty())
            return;
        last_retry_ = std::chrono::steady_clock::now();
        for (auto& [path, job] : unsaved_) {
            // A queued job for the same path is newer, so the kept record is dropped instead of
            // overwriting it later.
            const bool newer_queued =
                std::any_of(queue_.begin(), queue_.end(), [&](const Job& one) { return one.path == path; });
            if (!newer_queued)
                queue_.push_back(std::move(job));
        }
        unsaved_.clear();
    }
    wake_.notify_one();
}

void InfoSaver::forget(const QString& path) {
    std::lock_guard lock(mutex_);
    unsaved_.erase(path);
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](const Job& job) { return job.path == path; }),
                 queue_.end());
}

void InfoSaver::flush() {
    {
        std::unique_lock lock(mutex_);
        // The job being written has already left the queue, so an empty queue alone does not mean
        // the disk is done.
        idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
    }
    report();
}

int InfoSaver::pending() const {
    std::lock_guard lock(mutex_);
    return int(queue_.size()) + (writing_ ? 1 : 0);
}

std::optional<std::vector<RecordValue>> InfoSaver::newest(const QString& path) const {
    std::lock_guard lock(mutex_);
    // Searched from newest to oldest: a queued record was saved after the one being written.
    const auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Job& job) { return job.path == path; });
    if (queued != queue_.end())
        return queued->record;
    if (writing_ && current_.path == path)
        return current_.record;
    if (const auto kept = unsaved_.find(path); kept != unsaved_.end())
        return kept->second.record;
    return std::nullopt;
}

void InfoSaver::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty())
            return;  // stopping, and everything is written
        current_ = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        lock.unlock();
        // Only this thread changes current_: read here without the lock, as others only read it.
        Status status = writer_(current_.path, current_.record);
        lock.lock();
        Job job = std::move(current_);
        current_ = Job();
        writing_ = false;
        const bool failed = !status.ok();
        done_.push_back({job.path, std::move(status)});
        if (failed) {
            // Kept to be written again, unless a newer save of the file is queued already.
            const bool newer_queued =
                std::any_of(queue_.begin(), queue_.end(), [&](const Job& one) { return one.path == job.path; });
            if (!newer_queued)
                unsaved_[job.path] = std::move(job);
        }
        // Only the first result of a batch rings; report() takes all of done_ at once, so later
        // ones need no ring.
        if (done_.size() == 1)
            bell_->ring();
        if (queue_.empty())
            idle_.notify_all();
        lock.unlock();
        job = Job();  // a large note is let go on this thread, not held until the report
        lock.lock();
    }
}

void InfoSaver::report() {
    std::vector<Done> done;
    bool any_unsaved = false;
    {
        std::lock_guard lock(mutex_);
        done.swap(done_);
        any_unsaved = !unsaved_.empty();
    }
    // Emitted without the lock, so a slot may call save() or newest(), which take it themselves.
    for (const Done& one : done)
        Q_EMIT saved(one.path, one.status);
    if (!any_unsaved) {
        retry_.stop();
        retry_wait_ = kFirstRetry;
        return;
    }
    // The disk takes writes again: what it refused before is written now, though not more often
    // than the first wait allows (each keystroke saves).
    const bool one_worked = std::any_of(done.begin(), done.end(), [](const Done& one) { return one.status.ok(); });
    if (one_worked && std::chrono::steady_clock::now() - last_retry_ >= kFirstRetry) {
        retry_wait_ = kFirstRetry;
        retry_unsaved();
        return;
    }
    // While failures go on, the waits run 1, 2, 4, 8, 16, 32 and then 60 seconds. A timer already
    // running is not restarted, or frequent saves would keep pushing the retry back.
    if (!retry_.isActive()) {
        retry_.start(retry_wait_);
        retry_wait_ = std::min(retry_wait_ * 2, kLongestRetry);
    }
}

}  // namespace kitvane
