// The What's New window: its texts, Close, and its opening.

#include "windows/form1.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace kitvane {

// Each test makes its own window and finds the controls by object name, so renaming a control in
// the window breaks the tests that look for it.
class Form1Test : public QObject {
    Q_OBJECT

private slots:
    void shows_its_texts_data();
    void shows_its_texts();
    void paragraph_names_what_changed();
    void is_a_fixed_dialog_of_its_size();
    void close_closes_the_window();
    void open_is_modal_and_makes_a_new_window_each_time();
};

void Form1Test::shows_its_texts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("caption") << "" << "Whats New?";
    QTest::newRow("Label1") << "Label1" << "Thank you for downloading Version 1.5 of Kitvane.";
    QTest::newRow("Label2") << "Label2" << "New Features For V 5.1";
    QTest::newRow("Command1") << "Command1" << "Close";
}

// An empty name compares the window's title. Otherwise a button of that name is tried before a
// label, and a name that is neither fails at the label check.
void Form1Test::shows_its_texts() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    Form1 window;
    if (name.isEmpty()) {
        QCOMPARE(window.windowTitle(), text);
    } else if (auto* button = window.findChild<QPushButton*>(name)) {
        QCOMPARE(button->text(), text);
    } else {
        auto* label = window.findChild<QLabel*>(name);
        QVERIFY(label);
        QCOMPARE(label->text(), text);
    }
}

void Form1Test::paragraph_names_what_changed() {
    Form1 window;
    auto* paragraph = window.findChild<QLabel*>(QStringLiteral("WHATSNEW"));
    QVERIFY(paragraph);
    QVERIFY(paragraph->wordWrap());
    // A QLabel has no frame unless one is set, so this fails if the window leaves the default.
    QVERIFY(paragraph->frameShape() != QFrame::NoFrame);
    const QString text = paragraph->text();
    // The words are matched as case-sensitive parts of the text, so rewording or capitalising one
    // of them in the paragraph fails here, with the word as the message.
    for (const char* topic : {"skinning", "addon info", "settings", "errors", "@"})
        QVERIFY2(text.contains(QLatin1String(topic)), topic);
}

void Form1Test::is_a_fixed_dialog_of_its_size() {
    Form1 window;
    // The divisions come out whole: 648 by 198 pixels.
    QCOMPARE(window.size(), QSize(9720 / 15, 2970 / 15));
    // Equal limits leave the user no room to resize the window.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!(window.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
}

void Form1Test::close_closes_the_window() {
    Form1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    // The window lives on the stack and is still read here, so closing it must hide it without
    // deleting it.
    QVERIFY(!window.isVisible());
}

void Form1Test::open_is_modal_and_makes_a_new_window_each_time() {
    QWidget owner;
    // A QPointer turns null when its widget is deleted, so the list can tell that a window is gone
    // without touching freed memory.
    QList<QPointer<QWidget>> opened;
    for (int i = 0; i < 2; ++i) {
        // Queued before the call to open, which blocks while the modal window is up. The zero
        // timer fires in that window's event loop, and its click on the button is what lets open
        // return.
        QTimer::singleShot(0, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            QVERIFY(qobject_cast<Form1*>(modal));
            QCOMPARE(modal->parentWidget(), &owner);
            opened.push_back(modal);
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        });
        Form1::open(&owner);
        // Shows that the timer's code ran in this round: a failed check inside the lambda leaves
        // only the lambda, before the window is added.
        QCOMPARE(opened.size(), i + 1);
        QVERIFY(opened.back().isNull());  // discarded once closed
    }
}

}  // namespace kitvane

QTEST_MAIN(kitvane::Form1Test)
#include "form1_test.moc"
