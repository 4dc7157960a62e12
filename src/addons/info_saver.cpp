#include "addons/info_saver.h"

#include "records/record_writer.h"

#include <QMetaObject>

#include <algorithm>

namespace kitvane {

namespace {

Status write_one_record(const QString& path, const std::vector<RecordValue>& record) {
    RecordWriter writer;
    if (Status opened = writer.open(path); !opened)
        return opened;
    if (Status written = writer.write(record); !written) {
        (void)writer.close();
        return written;
    }
    return writer.close();
}

}  // namespace

InfoSaver::InfoSaver(QObject* parent) : InfoSaver(write_one_record, parent) {}

InfoSaver::InfoSaver(Writer writer, QObject* parent)
    : QObject(parent), writer_(writer ? std::move(writer) : Writer(write_one_record)), thread_([this] { run(); }) {}

InfoSaver::~InfoSaver() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void InfoSaver::save(const QString& path, std::vector<RecordValue> record) {
    {
        std::lock_guard lock(mutex_);
        const auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Job& job) { return job.path == path; });
        if (queued != queue_.end())
            queued->record = std::move(record);
        else
            queue_.push_back({path, std::move(record)});
    }
    wake_.notify_one();
}

void InfoSaver::flush() {
    {
        std::unique_lock lock(mutex_);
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
    const auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Job& job) { return job.path == path; });
    if (queued != queue_.end())
        return queued->record;
    if (writing_ && current_.path == path)
        return current_.record;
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
        done_.push_back({job.path, std::move(status)});
        if (done_.size() == 1)
            QMetaObject::invokeMethod(this, &InfoSaver::report, Qt::QueuedConnection);
        if (queue_.empty())
            idle_.notify_all();
        lock.unlock();
        job = Job();  // a large note is let go on this thread, not held until the report
        lock.lock();
    }
}

void InfoSaver::report() {
    std::vector<Done> done;
    {
        std::lock_guard lock(mutex_);
        done.swap(done_);
    }
    for (const Done& one : done)
        Q_EMIT saved(one.path, one.status);
}

}  // namespace kitvane
