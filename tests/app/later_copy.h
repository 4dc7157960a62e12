#pragma once

// A later copy of the program in the tests: it waits for the first copy's answer, so it runs
// on a thread of its own while the test's event loop serves the first copy.
#include "app/single_instance.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <future>

namespace kitvane::test {

struct LaterCopy {
    SingleInstance::Role role;
    QString trouble;
};

inline LaterCopy start_later_copy(const QString& folder, const QStringList& line) {
    std::future<LaterCopy> later = std::async(std::launch::async, [folder, line] {
        SingleInstance copy(folder);
        const SingleInstance::Role role = copy.start(line);
        return LaterCopy{role, copy.trouble()};
    });
    while (later.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QTest::qWait(5);
    return later.get();
}

inline SingleInstance::Role start_later(const QString& folder, const QStringList& line) {
    return start_later_copy(folder, line).role;
}

// Runs the event loop until the first copy has heard from `count` later ones, 5 s at most.
inline bool wait_for_activations(QSignalSpy& spy, int count) {
    const QDeadlineTimer deadline(5000);
    while (spy.count() < count && !deadline.hasExpired())
        spy.wait(50);
    return spy.count() >= count;
}

}  // namespace kitvane::test
