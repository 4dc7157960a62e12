// The keyboard way into the main window's menu bar: F10 or a lone Alt highlights the first menu
// without opening it, the arrow keys move along the bar and Enter opens what is highlighted.
#include "windows/main_window_world.h"
#include "windows/options_window.h"

#include <QMenu>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QtTest>

#include <cstdlib>

using kitvane::test::MainWindowWorld;

namespace {

// A lone Alt as the keyboard gives it: pressed, then released with no key between.
void press_lone_alt(QWidget* at) {
    QTest::keyPress(at, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(at, Qt::Key_Alt, Qt::NoModifier);
}

void press(QWidget* at, const QString& keys) {
    if (keys == QLatin1String("Alt"))
        press_lone_alt(at);
    else
        QTest::keyClick(at, Qt::Key_F10);
}

}  // namespace

class MenuBarKeysTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainWindowWorld> world_;
    QMenuBar* bar() const { return world_->window->menuBar(); }
    QString highlighted() const { return bar()->activeAction() ? bar()->activeAction()->text() : QString(); }
    // The share of the pixels of a menu's place in the bar, as drawn now, that are the highlight
    // colour.
    double highlight_share(QAction* action) const {
        const QRect place = bar()->actionGeometry(action);
        const QImage drawn = bar()->grab(place).toImage();
        const QColor highlight = bar()->palette().color(QPalette::Active, QPalette::Highlight);
        int same = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor pixel = drawn.pixelColor(x, y);
                if (std::abs(pixel.red() - highlight.red()) + std::abs(pixel.green() - highlight.green()) +
                        std::abs(pixel.blue() - highlight.blue()) <= 24)
                    ++same;
            }
        }
        return drawn.isNull() ? 0.0 : double(same) / double(drawn.width() * drawn.height());
    }

private Q_SLOTS:
    void init() {
        world_ = std::make_unique<MainWindowWorld>();
        world_->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(world_->window.get()));
        world_->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(world_->window.get()));
    }
    void cleanup() { world_.reset(); }

    void keys_lead_into_the_bar_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("focus_on");  // the control that has the focus when the keys come
        for (const char* keys : {"F10", "Alt"}) {
            for (const char* control : {"ActivateAddon", "UA", "AINF"})
                QTest::newRow(qPrintable(QStringLiteral("%1 from %2").arg(keys, control))) << keys << control;
        }
    }
    void keys_lead_into_the_bar() {
        QFETCH(QString, keys);
        QFETCH(QString, focus_on);
        QWidget* focus = world_->control(qPrintable(focus_on));
        focus->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), focus);

        press(focus, keys);
        // The first menu is highlighted, and nothing is open yet.
        QTRY_COMPARE(highlighted(), QStringLiteral("File"));
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(QApplication::focusWidget(), bar());

        // Right moves along the bar; Enter on "Setup" opens the options window.
        QTest::keyClick(bar(), Qt::Key_Right);
        QCOMPARE(highlighted(), QStringLiteral("Edit"));
        QTest::keyClick(bar(), Qt::Key_Right);
        QCOMPARE(highlighted(), QStringLiteral("View"));
        QTest::keyClick(bar(), Qt::Key_Right);
        QCOMPARE(highlighted(), QStringLiteral("Setup"));
        QTest::keyClick(bar(), Qt::Key_Return);
        QTRY_VERIFY(world_->window->options_window()->isVisible());
    }

    void enter_opens_the_highlighted_menu_data() {
        QTest::addColumn<QString>("keys");
        QTest::newRow("F10") << QStringLiteral("F10");
        QTest::newRow("Alt") << QStringLiteral("Alt");
    }
    void enter_opens_the_highlighted_menu() {
        QFETCH(QString, keys);
        press(world_->control("ActivateAddon"), keys);
        QTRY_COMPARE(highlighted(), QStringLiteral("File"));
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(bar(), Qt::Key_Right);
        QCOMPARE(highlighted(), QStringLiteral("Help"));
        QTest::keyClick(bar(), Qt::Key_Return);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("d"));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    }

    // The same key again, or Escape, gives the focus back to where it was; Alt with another key
    // is no way into the bar.
    void leaving_the_bar_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("leave_with");
        QTest::newRow("F10, then F10") << QStringLiteral("F10") << int(Qt::Key_F10);
        QTest::newRow("F10, then Escape") << QStringLiteral("F10") << int(Qt::Key_Escape);
        QTest::newRow("Alt, then Escape") << QStringLiteral("Alt") << int(Qt::Key_Escape);
    }
    void leaving_the_bar() {
        QFETCH(QString, keys);
        QFETCH(int, leave_with);
        QWidget* button = world_->control("ActivateAddon");
        button->setFocus(Qt::OtherFocusReason);
        press(button, keys);
        QTRY_COMPARE(highlighted(), QStringLiteral("File"));
        QTest::keyClick(bar(), Qt::Key(leave_with));
        QTRY_COMPARE(highlighted(), QString());
        QTRY_COMPARE(QApplication::focusWidget(), button);
    }
    void alt_with_another_key_is_no_way_in() {
        QWidget* button = world_->control("ActivateAddon");
        button->setFocus(Qt::OtherFocusReason);
        QTest::keyPress(button, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyClick(button, Qt::Key_X, Qt::AltModifier);
        QTest::keyRelease(button, Qt::Key_Alt, Qt::NoModifier);
        QTest::qWait(50);
        QCOMPARE(highlighted(), QString());
        QCOMPARE(QApplication::focusWidget(), button);
    }
    // The menu that has the keyboard is seen: drawn in the highlight colour, and only it, on the
    // way in and as the arrows move along the bar.
    void the_menu_with_the_keyboard_shows_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("rights");  // presses of Right after the way in
        QTest::addColumn<QString>("highlighted_menu");
        QTest::newRow("F10") << QStringLiteral("F10") << 0 << QStringLiteral("File");
        QTest::newRow("Alt") << QStringLiteral("Alt") << 0 << QStringLiteral("File");
        QTest::newRow("F10, Right") << QStringLiteral("F10") << 1 << QStringLiteral("Edit");
        QTest::newRow("Alt, Right three times") << QStringLiteral("Alt") << 3 << QStringLiteral("Setup");
    }
    void the_menu_with_the_keyboard_shows() {
        QFETCH(QString, keys);
        QFETCH(int, rights);
        QFETCH(QString, highlighted_menu);
        // Before: no menu of the bar is drawn in the highlight colour.
        QTest::qWait(50);  // the bar takes its keys from the event loop on
        for (QAction* action : bar()->actions())
            QCOMPARE(highlight_share(action), 0.0);
        press(world_->control("ActivateAddon"), keys);
        QTRY_COMPARE(highlighted(), QStringLiteral("File"));
        for (int i = 0; i < rights; ++i)
            QTest::keyClick(bar(), Qt::Key_Right);
        QCOMPARE(highlighted(), highlighted_menu);
        for (QAction* action : bar()->actions()) {
            if (action->text() == highlighted_menu)
                QVERIFY2(highlight_share(action) > 0.3, qPrintable(QString::number(highlight_share(action))));
            else
                QCOMPARE(highlight_share(action), 0.0);
        }
        QTest::keyClick(bar(), Qt::Key_Escape);
        QTRY_COMPARE(highlighted(), QString());
        QCOMPARE(highlight_share(bar()->actions().constFirst()), 0.0);
    }

    // The captions keep no access keys.
    void captions_are_unchanged() {
        QStringList captions;
        for (QAction* action : bar()->actions())
            captions << action->text();
        QCOMPARE(captions, (QStringList{"File", "Edit", "View", "Setup", "Help", "Remove All Files"}));
    }

    // Last: the program's end asked for here would end any modal loop a later test runs.
    // File > Quit, or Ctrl+Q wherever the keyboard is in the program, ends it as the close box
    // does: the main window closes.
    void quit_closes_the_window_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Ctrl+Q in the main window") << QStringLiteral("main");
        QTest::newRow("Ctrl+Q in the options window") << QStringLiteral("options");
        QTest::newRow("File > Quit") << QStringLiteral("menu");
    }
    void quit_closes_the_window() {
        QFETCH(QString, how);
        auto* quit = world_->window->findChild<QAction*>(QStringLiteral("QUIT"));
        QVERIFY(quit);
        QCOMPARE(quit->text(), QStringLiteral("Quit"));
        QVERIFY(world_->window->findChild<QMenu*>(QStringLiteral("File"))->actions().contains(quit));
        if (how == QLatin1String("menu")) {
            quit->trigger();
        } else {
            QWidget* at = world_->control("ActivateAddon");
            if (how == QLatin1String("options")) {
                world_->window->open_options();
                QVERIFY(QTest::qWaitForWindowActive(world_->window->options_window()));
                at = world_->window->options_window()->box(kitvane::SettingsField::GameName);
            }
            QTest::keyClick(at, Qt::Key_Q, Qt::ControlModifier);
        }
        QTRY_VERIFY(!world_->window->isVisible());
        QVERIFY(!world_->window->options_window()->isVisible());
    }
};

QTEST_MAIN(MenuBarKeysTest)
#include "menu_bar_keys_test.moc"
