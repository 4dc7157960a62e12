#include "windows/widgets/after_first_paint.h"

#include <QEvent>
#include <QTimer>

#include <utility>

namespace kitvane {

namespace {

// Watches the widget for its first paint event; it belongs to the widget, so that both go
// together.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget* widget, std::function<void()> work, std::chrono::milliseconds longest_wait)
        : QObject(widget), work_(std::move(work)) {
        widget->installEventFilter(this);
        fallback_.setSingleShot(true);
        connect(&fallback_, &QTimer::timeout, this, &FirstPaintWatch::run);
        fallback_.start(longest_wait);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched == parent() && !queued_) {
            // The paint event comes while the window's picture is being drawn; it goes to the
            // screen when the drawing is done, before the event loop takes the next event.
            queued_ = true;
            fallback_.stop();
            QMetaObject::invokeMethod(this, &FirstPaintWatch::run, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void run() {
        if (done_)
            return;
        done_ = true;
        fallback_.stop();
        parent()->removeEventFilter(this);
        const std::function<void()> work = std::move(work_);
        deleteLater();
        work();
    }

    std::function<void()> work_;
    QTimer fallback_;
    bool queued_ = false;
    bool done_ = false;
};

}  // namespace

void after_first_paint(QWidget* widget, std::function<void()> work, std::chrono::milliseconds longest_wait) {
    new FirstPaintWatch(widget, std::move(work), longest_wait);
}

}  // namespace kitvane
