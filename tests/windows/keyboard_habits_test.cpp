// The keyboard habits every window keeps: Enter on a button with the focus presses that button,
// in the program's windows and in a plain dialog alike, and a window that closes while it has
// the keyboard gives it back to the window it belongs to.
#include "support/fake_dialogs.h"
#include "support/fake_starter.h"
#include "support/temp_folder.h"
#include "windows/install_window.h"
#include "windows/main_window_world.h"
#include "windows/options_window.h"
#include "windows/widgets/keyboard_habits.h"

#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using kitvane::test::MainWindowWorld;

class KeyboardHabitsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { kitvane::KeyboardHabits::keep(nullptr); }

    // In a dialog with a default button, Enter presses the button with the focus, not the default
    // one; a disabled button and Enter with a modifier press nothing.
    void enter_presses_the_focused_button_data() {
        QTest::addColumn<QString>("focused");  // "default", "other", "disabled"
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("pressed");  // which button was pressed, "" for none
        QTest::newRow("Enter on another button") << "other" << int(Qt::NoModifier) << int(Qt::Key_Return) << "other";
        QTest::newRow("keypad Enter on another button")
            << "other" << int(Qt::KeypadModifier) << int(Qt::Key_Enter) << "other";
        QTest::newRow("Enter on the default button") << "default" << int(Qt::NoModifier) << int(Qt::Key_Return) << "default";
        QTest::newRow("Space on another button") << "other" << int(Qt::NoModifier) << int(Qt::Key_Space) << "other";
        QTest::newRow("Shift+Enter") << "other" << int(Qt::ShiftModifier) << int(Qt::Key_Return) << "";
    }
    void enter_presses_the_focused_button() {
        QFETCH(QString, focused);
        QFETCH(int, modifiers);
        QFETCH(int, key);
        QFETCH(QString, pressed);
        QDialog dialog;
        auto* by_default = new QPushButton(QStringLiteral("Default"), &dialog);
        auto* other = new QPushButton(QStringLiteral("Other"), &dialog);
        other->move(0, 40);
        by_default->setDefault(true);
        other->setAutoDefault(false);
        by_default->setAutoDefault(false);
        QStringList clicks;
        connect(by_default, &QPushButton::clicked, [&] { clicks << "default"; });
        connect(other, &QPushButton::clicked, [&] { clicks << "other"; });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QPushButton* with_focus = focused == "default" ? by_default : other;
        with_focus->setFocus();
        QTRY_VERIFY(with_focus->hasFocus());
        if (key == Qt::Key_Space)
            QTest::keyClick(with_focus, Qt::Key_Space);
        else
            QTest::keyClick(with_focus, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (pressed.isEmpty()) {
            QTest::qWait(300);
            QVERIFY2(clicks.isEmpty() || clicks == QStringList{"default"}, qPrintable(clicks.join(',')));
            QVERIFY(!clicks.contains("other"));
        } else {
            QTRY_COMPARE(clicks, QStringList{pressed});
        }
    }

    void a_disabled_button_is_not_pressed() {
        QWidget window;
        auto* button = new QPushButton(QStringLiteral("Off"), &window);
        QSignalSpy clicked(button, &QPushButton::clicked);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        button->setFocus();
        QTRY_VERIFY(button->hasFocus());
        button->setEnabled(false);
        QTest::keyClick(button, Qt::Key_Return);
        QTest::qWait(300);
        QCOMPARE(clicked.count(), 0);
    }

    // The program's own windows: the buttons of the main, options and install windows.
    void enter_presses_the_buttons_of_the_windows_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("main window: < Show Extra Options >") << "main:Command2";
        QTest::newRow("main window: Erase Info") << "main:Command1";
        QTest::newRow("options window: Apply") << "options:Command1";
        QTest::newRow("install window: Cancel, while Install Addon is the default") << "install:Command2";
    }
    void enter_presses_the_buttons_of_the_windows() {
        QFETCH(QString, button);
        MainWindowWorld world;
        world.window->show();
        QVERIFY(QTest::qWaitForWindowActive(world.window.get()));
        const QString window = button.section(':', 0, 0);
        const QString name = button.section(':', 1);
        std::unique_ptr<kitvane::InstallWindow> install;
        QWidget* in = world.window.get();
        if (window == "options") {
            world.window->open_options();
            in = world.window->options_window();
        } else if (window == "install") {
            kitvane::test::TempFolder downloads;
            downloads.write("x.pak", "x");
            install = std::make_unique<kitvane::InstallWindow>(world.program.path(), world.dialogs, world.workspace);
            install->give_files({downloads.file("x.pak")});  // Install Addon is the default now
            install->show();
            in = install.get();
        }
        QVERIFY(QTest::qWaitForWindowActive(in));
        auto* pressed = in->findChild<QPushButton*>(name);
        QVERIFY(pressed);
        QSignalSpy clicked(pressed, &QPushButton::clicked);
        pressed->setFocus();
        QTRY_VERIFY(pressed->hasFocus());
        QTest::keyClick(pressed, Qt::Key_Return);
        QTRY_COMPARE(clicked.count(), 1);
        if (window == "install") {
            QTRY_VERIFY(!install->isVisible());  // cancelled: nothing installed
            QVERIFY(QDir(world.program.path()).entryList({"x.pak"}, QDir::Files).isEmpty());
        }
        if (window == "options")
            QTRY_VERIFY(!in->isVisible());  // applied
        QVERIFY(world.dialogs.all_answered());
    }

    // A window of the program closes while it has the keyboard: the keyboard goes to the window
    // it belongs to, and where it belongs to none, to the main window.
    void the_keyboard_goes_back_data() {
        QTest::addColumn<QString>("closing");
        QTest::newRow("a dialog of the main window") << "dialog";
        QTest::newRow("the options window") << "options";
        QTest::newRow("a window of nobody") << "orphan";
    }
    void the_keyboard_goes_back() {
        QFETCH(QString, closing);
        MainWindowWorld world;
        world.window->show();
        QVERIFY(QTest::qWaitForWindowActive(world.window.get()));
        std::unique_ptr<QWidget> owned;
        QWidget* window = nullptr;
        if (closing == "dialog") {
            window = new QDialog(world.window.get());
        } else if (closing == "options") {
            world.window->open_options();
            window = world.window->options_window();
        } else {
            owned = std::make_unique<QDialog>();
            window = owned.get();
        }
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->close();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(world.window.get()));
    }
};

QTEST_MAIN(KeyboardHabitsTest)
#include "keyboard_habits_test.moc"
