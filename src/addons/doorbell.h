#pragma once

#include <QObject>

#include <functional>

namespace kitvane {

// How a thread of our own tells an object on the window's thread that something waits for it:
// ring() from any thread, and `answer` runs on the owner's thread the next time its event loop
// runs.
//
// The ring carries nothing. What it is about waits under the ringer's own lock, which `answer`
// takes to fetch it; ring() is called with that lock held, so that everything the ringer did,
// Qt's queued call included, comes before `answer` in the order a race checker (ThreadSanitizer)
// sees through that lock. A call posted with a functor would instead hand its captures over
// through Qt's own locks, which it cannot see, and could let the last copy of them go on the
// ringing thread, after the answer ran.
class Doorbell : public QObject {
    Q_OBJECT
public:
    // A child of `owner`, on its thread, gone with it.
    Doorbell(QObject* owner, std::function<void()> answer);

    // From any thread, with the lock that guards what waits held.
    void ring() { Q_EMIT rung(QPrivateSignal()); }

Q_SIGNALS:
    void rung(QPrivateSignal);

private:
    std::function<void()> answer_;
};

}  // namespace kitvane
