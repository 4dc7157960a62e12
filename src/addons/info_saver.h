#pragma once

#include "addons/doorbell.h"
#include "platform/status.h"
#include "records/record_value.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <map>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace kitvane {

// Writes info files on a thread of its own, one at a time and in the order they were asked
// for, so that the window never waits on the disk. A save of a file that still waits for its
// turn is replaced by a newer save of the same file: the newer one takes its place in the
// queue. Each file is written whole (RecordWriter), so the disk holds the old record or the new
// one.
//
// What became of each save is reported by saved(), on the thread the saver belongs to, the
// next time its event loop runs or when flush() returns.
//
// A save that fails (a full disk, a folder gone) is not dropped: its record is kept, unsaved, and
// written again once the disk takes writes again: right after a later save works, and on a
// timer whose wait doubles from kFirstRetry up to kLongestRetry while it keeps failing. A newer
// save of the same file takes its place. unsaved() names what is kept; retry_unsaved() tries
// again at once (the program's end), forget() drops a file's records for good.
//
// A reader of an info file asks newest() first: what is queued, being written or kept unsaved
// is newer than the disk.
class InfoSaver : public QObject {
    Q_OBJECT
public:
    // How one file is written; the program writes records with write_records. Tests and
    // benchmarks put a slower or failing writer in its place.
    using Writer = std::function<Status(const QString& path, const std::vector<RecordValue>& record)>;

    explicit InfoSaver(QObject* parent = nullptr);
    explicit InfoSaver(Writer writer, QObject* parent = nullptr);
    // Writes what is still queued, then stops the thread.
    ~InfoSaver() override;

    static constexpr std::chrono::milliseconds kFirstRetry{1000};
    static constexpr std::chrono::milliseconds kLongestRetry{60000};

    // Queues a file of one record; `label` names it where its save fails (the add-on's name).
    void save(const QString& path, std::vector<RecordValue> record, const QString& label = QString());
    // Waits until every save queued so far is on the disk (or failed), then reports them.
    void flush();
    // Saves queued or being written.
    int pending() const;
    // The newest record of `path` not yet known to be on the disk: the one queued, else the one
    // being written; nothing once its save is done (whether or not it worked).
    std::optional<std::vector<RecordValue>> newest(const QString& path) const;

    // The labels of the files whose last save failed and that wait to be written again, sorted.
    QStringList unsaved() const;
    // Queues every file kept unsaved to be written again now.
    void retry_unsaved();
    // Drops what is queued or kept unsaved for `path`: that file is not to be written.
    void forget(const QString& path);

Q_SIGNALS:
    // One save is done: `status` says whether the file holds the record.
    void saved(const QString& path, const Status& status);

private:
    struct Job {
        QString path;
        std::vector<RecordValue> record;
        QString label;
    };
    struct Done {
        QString path;
        Status status;
    };

    void run();
    void report();
    void queue(Job job);  // with the lock held

    QTimer retry_;
    std::chrono::milliseconds retry_wait_ = kFirstRetry;
    std::chrono::steady_clock::time_point last_retry_{};
    Writer writer_;
    Doorbell* bell_;  // rung by the writing thread: saves are done, report() them
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // a job was queued, or the saver stops
    std::condition_variable idle_;  // the queue ran empty
    std::deque<Job> queue_;
    Job current_;  // being written, while writing_
    std::vector<Done> done_;
    std::map<QString, Job> unsaved_;  // by path: the record whose save failed
    bool writing_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace kitvane
