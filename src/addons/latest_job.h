#pragma once

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace kitvane {

// Runs jobs on one thread of its own, one at a time, where only the newest request matters: a
// job handed in while an earlier one still waits for its turn takes that one's place.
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
};

// The newest answer of such jobs, kept for the object that asked, which is told on its own
// thread (its event loop) that an answer is there. Shared between the jobs and that object;
// once close()d (the object going), answers are let go and nobody is told.
template <class Answer>
class AnswerBox {
public:
    AnswerBox(QObject* receiver, std::function<void()> on_answer)
        : receiver_(receiver), on_answer_(std::move(on_answer)) {}

    // On the job's thread: keeps the answer, in place of one not taken yet.
    void put(Answer answer) {
        std::lock_guard lock(mutex_);
        if (receiver_ == nullptr)
            return;
        const bool told = answer_.has_value();
        answer_ = std::move(answer);
        if (!told)
            QMetaObject::invokeMethod(receiver_, on_answer_, Qt::QueuedConnection);
    }
    std::optional<Answer> take() {
        std::lock_guard lock(mutex_);
        return std::exchange(answer_, std::nullopt);
    }
    void close() {
        std::lock_guard lock(mutex_);
        receiver_ = nullptr;
        answer_.reset();
    }

private:
    std::mutex mutex_;
    QObject* receiver_;
    std::function<void()> on_answer_;
    std::optional<Answer> answer_;
};

}  // namespace kitvane
