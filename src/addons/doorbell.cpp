#include "addons/doorbell.h"

namespace kitvane {

Doorbell::Doorbell(QObject* owner, std::function<void()> answer) : QObject(owner), answer_(std::move(answer)) {
    // Made here, on the owner's thread: the ringing thread only posts the call.
    connect(this, &Doorbell::rung, this, [this] { answer_(); }, Qt::QueuedConnection);
}

}  // namespace kitvane
