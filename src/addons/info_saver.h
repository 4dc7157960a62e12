#pragma once

#include "platform/status.h"
#include "records/record_value.h"

#include <QObject>
#include <QString>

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
// A reader of an info file asks newest() first: what is queued or being written is newer than
// the disk.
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

    // Queues a file of one record.
    void save(const QString& path, std::vector<RecordValue> record);
    // Waits until every save queued so far is on the disk (or failed), then reports them.
    void flush();
    // Saves queued or being written.
    int pending() const;
    // The newest record of `path` not yet known to be on the disk: the one queued, else the one
    // being written; nothing once its save is done (whether or not it worked).
    std::optional<std::vector<RecordValue>> newest(const QString& path) const;

Q_SIGNALS:
    // One save is done: `status` says whether the file holds the record.
    void saved(const QString& path, const Status& status);

private:
    struct Job {
        QString path;
        std::vector<RecordValue> record;
    };
    struct Done {
        QString path;
        Status status;
    };

    void run();
    void report();

    Writer writer_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // a job was queued, or the saver stops
    std::condition_variable idle_;  // the queue ran empty
    std::deque<Job> queue_;
    Job current_;  // being written, while writing_
    std::vector<Done> done_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace kitvane
