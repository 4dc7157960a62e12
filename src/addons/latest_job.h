#pragma once

#include "addons/doorbell.h"

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace kitvane {

// Runs jobs on one thread of its own, one at a time, where only the newest request matters: a
// job handed in while an earlier one still waits for its turn takes that one's place. The
// thread starts with the first job, so that a runner never asked costs no thread, and starts
// with the rights the asking thread has then; run() is called on the owner's thread only.
//
// A job that hangs (a network folder that no longer answers) keeps the thread, never the window.
// When the runner goes it waits a moment for the job under way, and otherwise leaves it to end
// on its own: a job must therefore hold what it needs by value, or by shared ownership.
class LatestJob {
public:
    using Job = std::function<void()>;

    LatestJob();
    ~LatestJob();
    LatestJob(const LatestJob&) = delete;
    LatestJob& operator=(const LatestJob&) = delete;

    void run(Job job);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    bool started_ = false;  // the thread is started by the first run()
};

// The newest answer of such jobs, kept for the object that asked, which is told on its own
// thread (its event loop) that an answer is there. Shared between the jobs and that object;
// once close()d (the object going), answers are let go and nobody is told.
template <class Answer>
class AnswerBox {
public:
    AnswerBox(QObject* receiver, std::function<void()> on_answer)
        : bell_(new Doorbell(receiver, std::move(on_answer))) {}

    // On the job's thread: keeps the answer, in place of one not taken yet.
    void put(Answer answer) {
        std::lock_guard lock(mutex_);
        if (bell_ == nullptr)
            return;
        const bool told = answer_.has_value();
        answer_ = std::move(answer);
        if (!told)
            bell_->ring();
    }
    std::optional<Answer> take() {
        std::lock_guard lock(mutex_);
        return std::exchange(answer_, std::nullopt);
    }
    // On the receiver's thread, before the receiver goes (and its bell with it).
    void close() {
        std::lock_guard lock(mutex_);
        bell_ = nullptr;
        answer_.reset();
    }

private:
    std::mutex mutex_;
    Doorbell* bell_;  // the receiver's child
    std::optional<Answer> answer_;
};

}  // namespace kitvane
