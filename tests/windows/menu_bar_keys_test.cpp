// The keyboard way into the main window's menu bar: F10 or a lone Alt highlights the first menu
// without opening it, the arrow keys move along the bar and Enter opens what is highlighted.
#include "windows/main_window_world.h"
#include "windows/options_window.h"

#include <QMenu>
#include <QMenuBar>
#include <QtTest>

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
    // The captions keep no access keys.
    void captions_are_unchanged() {
        QStringList captions;
        for (QAction* action : bar()->actions())
            captions << action->text();
        QCOMPARE(captions, (QStringList{"File", "Edit", "View", "Setup", "Help", "Remove All Files"}));
    }
};

QTEST_MAIN(MenuBarKeysTest)
#include "menu_bar_keys_test.moc"
