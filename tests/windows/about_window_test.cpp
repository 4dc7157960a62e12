// The About window: its load, its pictures, the System Info button and its opening.

#include "platform/registry.h"
#include "platform/sys_info.h"
#include "support/fake_starter.h"
#include "windows/about_window.h"
#include "support/fake_dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace kitvane {

namespace {

// Finds a child by its object name and type. A missing one ends the whole run through qFatal, so
// callers use the pointer without a check.
template <class Control>
Control* control(QWidget* window, const char* name) {
    auto* found = window->findChild<Control*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

QString text_of(QWidget* window, const char* name) { return control<QLabel>(window, name)->text(); }

}  // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the one it is named after. The tests build their own window each time but
// share the three fakes below, so a test that needs special answers from them, as
// sys_info_button() does, makes local ones instead.
class AboutWindowTest : public QObject {
    Q_OBJECT

private slots:
    void load_sets_caption_title_and_version_line();
    void label3_covers_the_version_digits();
    void is_a_fixed_dialog_of_its_size();
    void opens_centred_over_its_parent_data();
    void opens_centred_over_its_parent();
    void shows_its_pictures_data();
    void shows_its_pictures();
    void sys_info_button_data();
    void sys_info_button();
    void ok_is_default_and_cancel_data();
    void ok_is_default_and_cancel();
    void open_is_modal_and_makes_a_new_window_each_time();

private:
    MemoryRegistry registry_;
    test::FakeStarter starter_;
    test::FakeDialogs dialogs_;
};

void AboutWindowTest::load_sets_caption_title_and_version_line() {
    AboutWindow window(registry_, starter_, dialogs_);
    QCOMPARE(window.windowTitle(), QStringLiteral("About Kitvane"));
    QCOMPARE(text_of(&window, "lblTitle"), QStringLiteral("Kitvane"));
    QCOMPARE(text_of(&window, "lblVersion"), QStringLiteral("Version 1.0.0"));
    // The two labels differ on purpose: this one is laid over the digits of lblVersion, as the
    // next test measures.
    QCOMPARE(text_of(&window, "Label3"), QStringLiteral("1.5"));
    QCOMPARE(control<QPushButton>(&window, "cmdOK")->text(), QStringLiteral("OK"));
    QCOMPARE(control<QPushButton>(&window, "cmdSysInfo")->text(), QStringLiteral("&System Info..."));
    QVERIFY(control<QPushButton>(&window, "cmdOK")->isDefault());
}

// The window reads "Version 1.5": the opaque "1.5" lies above the digits of "Version 1.0.0" and
// hides all of them, but not the word before them.
void AboutWindowTest::label3_covers_the_version_digits() {
    AboutWindow window(registry_, starter_, dialogs_);
    window.show();
    // The geometry and fonts are measured after the window is exposed, when they have settled.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* version = control<QLabel>(&window, "lblVersion");
    auto* cover = control<QLabel>(&window, "Label3");
    // Without a filled background the digits below would show through.
    QVERIFY(cover->autoFillBackground());

    const QList<QObject*> children = window.children();
    QVERIFY(children.indexOf(cover) > children.indexOf(version));  // later children are drawn above

    const QFontMetrics metrics(version->font());
    const int word_end = version->x() + metrics.horizontalAdvance(QStringLiteral("Version"));
    // The gap between word_end and digits_start is the one space. If the label began at 10, with a
    // word 50 wide and a space of 4, the word would end at 60 and the digits start at 64; the
    // cover must then begin from 60 to 64.
    const int digits_start = version->x() + metrics.horizontalAdvance(QStringLiteral("Version "));
    const int digits_end = version->x() + metrics.horizontalAdvance(version->text());
    QVERIFY2(cover->x() >= word_end, qPrintable(QStringLiteral("%1 < %2").arg(cover->x()).arg(word_end)));
    QVERIFY2(cover->x() <= digits_start, qPrintable(QStringLiteral("%1 > %2").arg(cover->x()).arg(digits_start)));
    // and "1.5" stands a space after the word, so the line reads "Version 1.5".
    QVERIFY(cover->x() + cover->contentsMargins().left() >= word_end + metrics.horizontalAdvance(QLatin1Char(' ')));
    // QRect::right() is the last column inside the rectangle, x + width - 1, so this asks the
    // cover to reach at least one column past the end of the digits.
    QVERIFY2(cover->geometry().right() >= digits_end,
             qPrintable(QStringLiteral("%1 < %2").arg(cover->geometry().right()).arg(digits_end)));
}

void AboutWindowTest::is_a_fixed_dialog_of_its_size() {
    AboutWindow window(registry_, starter_, dialogs_);
    // The divisions come out even, at 513 by 295.
    QCOMPARE(window.size(), QSize(7695 / 15, 4425 / 15));
    // Equal smallest and largest sizes are what keep the user from resizing the window.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!(window.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
}

// Wherever the main window stands, the About window opens over its middle.
void AboutWindowTest::opens_centred_over_its_parent_data() {
    QTest::addColumn<QRect>("parent_place");
    QTest::newRow("top left") << QRect(0, 0, 721, 534);
    QTest::newRow("elsewhere") << QRect(60, 40, 700, 500);
    QTest::newRow("below right of the old fixed place") << QRect(300, 250, 400, 300);
}

void AboutWindowTest::opens_centred_over_its_parent() {
    QFETCH(QRect, parent_place);
    QWidget parent;
    parent.setGeometry(parent_place);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    AboutWindow window(registry_, starter_, dialogs_, &parent);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Compares the middles of the two client areas. QRect::center() rounds to whole pixels (a
    // width of 721 from 0 gives 360, a height of 534 gives 266), so an offset of up to 2, across
    // and down added together, is accepted.
    const QPoint off = window.geometry().center() - parent.geometry().center();
    QVERIFY2(off.manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2 off the middle").arg(off.x()).arg(off.y())));
}

void AboutWindowTest::shows_its_pictures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("seen");
    QTest::newRow("emblem") << "Image1" << QSize(32, 32) << true;
    QTest::newRow("logo") << "Image3" << QSize(161, 61) << true;
    // The hidden picture must still be loaded at its full size; "seen" is false because it lies
    // outside the window's area.
    QTest::newRow("hidden picture") << "picIcon" << QSize(36, 33) << false;
}

void AboutWindowTest::shows_its_pictures() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(bool, seen);
    AboutWindow window(registry_, starter_, dialogs_);
    auto* image = control<QLabel>(&window, qPrintable(name));
    QCOMPARE(image->pixmap().size(), size);
    // Goes by position and not by isVisible(), which would be false for every label here, as the
    // window is never shown.
    QCOMPARE(window.rect().intersects(image->geometry()), seen);
}

void AboutWindowTest::sys_info_button_data() {
    QTest::addColumn<QString>("program");  // the PATH value the registry holds; empty: none
    QTest::addColumn<bool>("start_fails");
    QTest::addColumn<bool>("message");
    QTest::newRow("starts the program the registry names") << "/opt/tools/sysreport" << false << false;
    // A start that fails ends in the same message as a missing registry value, but is still
    // recorded as an attempt.
    QTest::newRow("the start fails") << "/opt/tools/sysreport" << true << true;
    QTest::newRow("nothing in the registry") << "" << false << true;
}

void AboutWindowTest::sys_info_button() {
    QFETCH(QString, program);
    QFETCH(bool, start_fails);
    QFETCH(bool, message);
    MemoryRegistry registry;
    // The key is there in every row, so the last row tests a key without its value and not a
    // missing key.
    registry.add_key(RegistryRoot::LocalMachine, kSysInfoKey);
    if (!program.isEmpty())
        registry.set_value(RegistryRoot::LocalMachine, kSysInfoKey, kSysInfoValue, MemoryRegistry::string_value(program));
    test::FakeStarter starter;
    if (start_fails)
        starter.answer = Status::failure(QStringLiteral("Cannot start it."));
    test::FakeDialogs dialogs;
    // The expected message has to be announced before the click that brings it up.
    if (message)
        dialogs.expect_inform();

    AboutWindow window(registry, starter, dialogs);
    QTest::mouseClick(control<QPushButton>(&window, "cmdSysInfo"), Qt::LeftButton);

    QVERIFY2(dialogs.all_answered(), qPrintable(dialogs.unexpected.join(QLatin1Char('\n'))));
    if (message)
        QCOMPARE(dialogs.shown.value(0).text, QStringLiteral("System Information Is Unavailable At This Time"));
    // Expects one attempt whenever the registry names a program, including the row where the start
    // fails, and none without a name.
    QCOMPARE(starter.started.size(), program.isEmpty() ? 0 : 1);
    if (!program.isEmpty()) {
        QCOMPARE(starter.started[0].program, program);
        QCOMPARE(starter.started[0].style, WindowStyle::Normal);
    }
}

void AboutWindowTest::ok_is_default_and_cancel_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void AboutWindowTest::ok_is_default_and_cancel() {
    QFETCH(int, key);
    AboutWindow window(registry_, starter_, dialogs_);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The key goes to the window itself and not to the button, so it is the dialog's own handling
    // of Enter and Escape that closes it.
    QTest::keyClick(&window, Qt::Key(key));
    QVERIFY(!window.isVisible());
    // Guards against Enter reaching the System Info button, which would start a program.
    QVERIFY(starter_.started.isEmpty());
}

void AboutWindowTest::open_is_modal_and_makes_a_new_window_each_time() {
    QWidget owner;
    QList<QPointer<QWidget>> opened;
    for (int i = 0; i < 2; ++i) {
        // Queued before open(), because that call doesn't return until the window is closed. The
        // timer fires inside the modal event loop, looks at the window there and clicks OK, which
        // lets open() return. Capturing by reference is sound because the lambda runs while this
        // round of the loop is still waiting.
        QTimer::singleShot(0, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            QVERIFY(modal);
            QVERIFY(qobject_cast<AboutWindow*>(modal));
            QCOMPARE(modal->parentWidget(), &owner);
            QCOMPARE(modal->windowTitle(), QStringLiteral("About Kitvane"));
            opened.push_back(modal);
            QTest::mouseClick(control<QPushButton>(modal, "cmdOK"), Qt::LeftButton);
        });
        AboutWindow::open(&owner, registry_, starter_, dialogs_);
        // Shows that the lambda got as far as recording the window in this round: 1 after the
        // first, 2 after the second.
        QCOMPARE(opened.size(), i + 1);
        // A QPointer turns null when its object is deleted, so this fails if the window was merely
        // hidden and kept for the next time.
        QVERIFY(opened.back().isNull());  // discarded once closed
    }
    QVERIFY(dialogs_.all_answered());
}

}  // namespace kitvane

QTEST_MAIN(kitvane::AboutWindowTest)
#include "about_window_test.moc"
