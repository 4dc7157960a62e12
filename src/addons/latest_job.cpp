#include "addons/latest_job.h"

#include <chrono>
#include <condition_variable>
#include <thread>

namespace kitvane {

namespace {

// How long the runner's end waits for a job under way before leaving it to end on its own.
constexpr std::chrono::seconds kEndWait{2};

}  // namespace

struct LatestJob::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<Job> next;
    bool stopping = false;
    bool ended = false;

    void loop() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return stopping || next.has_value(); });
            if (stopping)
                break;
            Job job = std::move(*next);
            next.reset();
            lock.unlock();
            job();
            job = nullptr;  // what it held goes here, not under the lock
            lock.lock();
        }
        ended = true;
        changed.notify_all();
    }
};

LatestJob::LatestJob() : shared_(std::make_shared<Shared>()) {}

LatestJob::~LatestJob() {
    if (!started_)
        return;
    std::unique_lock lock(shared_->mutex);
    shared_->stopping = true;
    shared_->next.reset();
    shared_->changed.notify_all();
    (void)shared_->changed.wait_for(lock, kEndWait, [this] { return shared_->ended; });
}

void LatestJob::run(Job job) {
    if (!started_) {
        // Started with the first job, by the thread that asks for it, whose rights it takes.
        std::thread([shared = shared_] { shared->loop(); }).detach();
        started_ = true;
    }
    std::lock_guard lock(shared_->mutex);
    shared_->next = std::move(job);
    shared_->changed.notify_all();
}

}  // namespace kitvane
