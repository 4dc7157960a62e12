// The What's New window: its texts, Close, and its opening.

#include "windows/whats_new_window.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace kitvane {

// Checks the What's New window in two ways: built directly, for its texts, size and Close button,
// and through open(), for its modal life. The class has no fields, so each test makes its own
// window and none depends on another having run.
class WhatsNewWindowTest : public QObject {
    Q_OBJECT

private slots:
    void shows_its_texts_data();
    void shows_its_texts();
    void paragraph_names_what_changed();
    void is_a_fixed_dialog_of_its_size();
    void close_closes_the_window();
    void open_is_modal_and_makes_a_new_window_each_time();
};

// The caption row has an empty name, which stands for the window's title and not for a control.
void WhatsNewWindowTest::shows_its_texts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("caption") << "" << "Whats New?";
    QTest::newRow("Label1") << "Label1" << "Thank you for downloading Version 1.5 of Kitvane.";
    QTest::newRow("Label2") << "Label2" << "New Features For V 5.1";
    QTest::newRow("Command1") << "Command1" << "Close";
}

void WhatsNewWindowTest::shows_its_texts() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    WhatsNewWindow window;
    // Goes from title to button to label: Command1 is found as a button, while Label1 matches no
    // button and falls through to the label search.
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

void WhatsNewWindowTest::paragraph_names_what_changed() {
    WhatsNewWindow window;
    auto* paragraph = window.findChild<QLabel*>(QStringLiteral("WHATSNEW"));
    QVERIFY(paragraph);
    QVERIFY(paragraph->wordWrap());
    QVERIFY(paragraph->frameShape() != QFrame::NoFrame);
    const QString text = paragraph->text();
    // The search is case-sensitive, and a failure prints the topic that is missing.
    for (const char* topic : {"skinning", "addon info", "settings", "errors", "@"})
        QVERIFY2(text.contains(QLatin1String(topic)), topic);
}

void WhatsNewWindowTest::is_a_fixed_dialog_of_its_size() {
    WhatsNewWindow window;
    // 9720 / 15 by 2970 / 15 gives 648 by 198 pixels.
    QCOMPARE(window.size(), QSize(9720 / 15, 2970 / 15));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!(window.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
}

void WhatsNewWindowTest::close_closes_the_window() {
    WhatsNewWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    QVERIFY(!window.isVisible());
}

void WhatsNewWindowTest::open_is_modal_and_makes_a_new_window_each_time() {
    QWidget owner;
    QList<QPointer<QWidget>> opened;
    for (int i = 0; i < 2; ++i) {
        // Queued before open() blocks, so it runs inside the dialog's own event loop, where the
        // window is the active modal widget and can be clicked shut.
        QTimer::singleShot(0, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            QVERIFY(qobject_cast<WhatsNewWindow*>(modal));
            QCOMPARE(modal->parentWidget(), &owner);
            opened.push_back(modal);
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        });
        WhatsNewWindow::open(&owner);
        // Shows that the queued function ran to its click: one entry after the first pass, two
        // after the second.
        QCOMPARE(opened.size(), i + 1);
        // A QPointer turns null when its widget is deleted, so this tells a deleted window from
        // one merely hidden.
        QVERIFY(opened.back().isNull());  // discarded once closed
    }
}

}  // namespace kitvane

QTEST_MAIN(kitvane::WhatsNewWindowTest)
#include "whats_new_window_test.moc"
