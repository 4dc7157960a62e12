#pragma once

#include "addons/doorbell.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kitvane {

// What a job tells while it runs, and how it learns that it is to stop.
class JobControl {
public:
    // The bytes done so far.
    void set_done(qint64 bytes) { done_.store(bytes, std::memory_order_relaxed); }
    bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }

private:
    friend class JobRunner;
    std::atomic<qint64> done_{0};
    std::atomic<bool> cancelled_{false};
};

// Runs the slow file work (copies across disks) on one thread of its own, one job at a time in
// the order they came, so that the window goes on painting and answering. Each job's work runs
// on that thread; what it did is then handed to its `done`, on the runner's own thread, the
// next time that thread's event loop runs.
class JobRunner : public QObject {
    Q_OBJECT
public:
    struct Progress {
        QString name;       // what the running job works on, as the window names it
        qint64 done = 0;    // bytes
        qint64 total = 0;   // bytes; 0 where unknown
    };
    using Work = std::function<void(JobControl&)>;
    using Done = std::function<void()>;

    explicit JobRunner(QObject* parent = nullptr);
    // Cancels what runs, drops what waits, and waits for the thread.
    ~JobRunner() override;

    // Queues a job on `key` (a file it works on: the window holds back what would act on it).
    void start(const QString& key, const QString& name, qint64 total, Work work, Done done);
    // A job on several files at once (one progress for them all): each key is busy until it is done.
    void start(const QStringList& keys, const QString& name, qint64 total, Work work, Done done);
    // Stops the running job at its next piece, and the jobs still waiting at their first.
    void cancel();
    // Whether a job runs or waits.
    bool busy() const;
    // Whether a job that runs or waits works on `key`.
    bool busy_with(const QString& key) const;
    Progress progress() const;

Q_SIGNALS:
    // busy() changed.
    void busy_changed(bool busy);

private:
    struct Job {
        QStringList keys;
        QString name;
        qint64 total = 0;
        Work work;
        Done done;
        std::shared_ptr<JobControl> control;
    };

    void run();
    // On the runner's own thread: hands the jobs the thread has done to their `done`.
    void take_finished();
    void finish(Job job);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    std::deque<Job> finished_;  // done by the thread, their `done` not run yet
    Doorbell* bell_;            // rung by the thread when finished_ is no longer empty
    std::shared_ptr<JobControl> running_;  // the control of the job that runs
    QString running_name_;
    qint64 running_total_ = 0;
    std::vector<QString> keys_;  // the keys of the jobs whose `done` has not run yet
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace kitvane
