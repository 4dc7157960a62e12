// Work that waits for a widget's first picture: it runs once the widget has been drawn, or after
// the longest wait where it never is, and never for a widget that is gone.
#include "support/waits.h"
#include "windows/widgets/after_first_paint.h"

#include <QApplication>
#include <QPaintEvent>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace {

// A widget that counts the pictures drawn of it.
class CountedWidget : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

enum class Fate { Shown, NeverShown, Deleted };

}  // namespace

Q_DECLARE_METATYPE(Fate)

class AfterFirstPaintTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runs_after_the_first_picture_data() {
        QTest::addColumn<Fate>("fate");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<bool>("painted_before");
        QTest::newRow("shown: after its first picture") << Fate::Shown << true << true;
        QTest::newRow("never shown: after the longest wait") << Fate::NeverShown << true << false;
        QTest::newRow("deleted first: never") << Fate::Deleted << false << false;
    }
    void runs_after_the_first_picture() {
        QFETCH(Fate, fate);
        QFETCH(bool, runs);
        QFETCH(bool, painted_before);
        auto widget = std::make_unique<CountedWidget>();
        widget->resize(200, 100);
        int ran = 0;
        int paints_when_run = -1;
        CountedWidget* watched = widget.get();
        kitvane::after_first_paint(watched, [&ran, &paints_when_run, watched] {
            ++ran;
            paints_when_run = watched->paints;
        }, 300ms);
        // Nothing runs before the event loop does.
        QCOMPARE(ran, 0);
        if (fate == Fate::Shown) {
            widget->show();
            QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        } else if (fate == Fate::Deleted) {
            widget.reset();
        }
        QCOMPARE(kitvane::test::wait_until([&ran] { return ran > 0; }, 3s), runs);
        // Once: neither a later picture nor the longest wait runs it again.
        if (widget) {
            widget->update();
            QTest::qWait(500);
        } else {
            QTest::qWait(500);
        }
        QCOMPARE(ran, runs ? 1 : 0);
        if (runs)
            QCOMPARE(paints_when_run > 0, painted_before);
    }
};

QTEST_MAIN(AfterFirstPaintTest)
#include "after_first_paint_test.moc"
