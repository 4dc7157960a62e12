#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace kitvane::bench {

// The longest gap between two ticks of a 5 ms timer on the calling (the window's) thread while
// its event loop runs until `done` (or, without it, for `span`): the longest the window would
// not have answered.
template <class Done>
std::chrono::steady_clock::duration longest_gap(Done done, std::chrono::steady_clock::duration span) {
    using Clock = std::chrono::steady_clock;
    Clock::duration longest{};
    auto last = Clock::now();
    const auto start = last;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        longest = std::max(longest, now - last);
        last = now;
    });
    probe.start();
    while (!done() && Clock::now() - start < span)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    longest = std::max(longest, Clock::now() - last);
    return longest;
}

}  // namespace kitvane::bench
