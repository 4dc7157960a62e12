#pragma once

// Waiting for what the program does away from the window's thread, the way the program itself
// sees it: by running the event loop, which hands the answers over, until the object says it
// is done. Each wait gives up after `timeout` and says whether it was done (a test checks it).
// They need a QCoreApplication (or QApplication) to be there.
#include "addons/info_pane.h"
#include "addons/job_runner.h"
#include "addons/notes_index.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>

#include <chrono>

namespace kitvane::test {

inline constexpr std::chrono::milliseconds kWaitLimit{30'000};

// Runs the calling thread's event loop until `done` holds or `timeout` has passed; whether it
// holds. A timer ticks meanwhile, so that a state another thread changes without sending an
// event is seen within a few milliseconds.
template <class Done>
bool wait_until(Done done, std::chrono::milliseconds timeout = kWaitLimit) {
    if (done())
        return true;
    if (QCoreApplication::instance() == nullptr)
        qFatal("wait_until needs a QCoreApplication to run the event loop");
    const QDeadlineTimer deadline(timeout);
    QTimer tick;
    tick.start(2);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The pane's read out is back and shown (and any show_info() it leads to).
inline bool read_shown(const InfoPane& pane, std::chrono::milliseconds timeout = kWaitLimit) {
    return wait_until([&pane] { return !pane.loading(); }, timeout);
}

// The check of the info folder out (check_info_folder()) has answered, for the text as it is.
inline bool folder_checked(InfoPane& pane, std::chrono::milliseconds timeout = kWaitLimit) {
    QSignalSpy checked(&pane, &InfoPane::info_folder_checked);
    return wait_until([&checked] { return !checked.isEmpty(); }, timeout);
}

// The notes index holds everything it was asked to read.
inline bool index_read(const NotesIndex& index, std::chrono::milliseconds timeout = kWaitLimit) {
    return wait_until([&index] { return !index.building(); }, timeout);
}

// Every job queued has run and been handed to its `done`.
inline bool jobs_done(const JobRunner& jobs, std::chrono::milliseconds timeout = kWaitLimit) {
    return wait_until([&jobs] { return !jobs.busy(); }, timeout);
}

}  // namespace kitvane::test
