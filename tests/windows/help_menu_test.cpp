// The main window's Help menu opens the What's New and About windows, modally over it.

#include "platform/clock.h"
#include "platform/program_folder.h"
#include "platform/registry.h"
#include "settings/program_files.h"
#include "settings/settings.h"
#include "support/temp_folder.h"
#include "support/fake_starter.h"
#include "windows/about_window.h"
#include "windows/whats_new_window.h"
#include "windows/main_window.h"
#include "support/fake_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace kitvane {

class HelpMenuTest : public QObject {
    Q_OBJECT

private slots:
    void opens_its_window_data();
    void opens_its_window();
};

// Each row gives the action's exact text, the title the opened window must carry and the object
// name of the button that closes it.
void HelpMenuTest::opens_its_window_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("close_button");
    QTest::newRow("About") << "About" << "About Kitvane" << "cmdOK";
    QTest::newRow("Whats New?") << "Whats New?" << "Whats New?" << "Command1";
}

void HelpMenuTest::opens_its_window() {
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QFETCH(QString, close_button);

    test::TempFolder folder;
    SystemClock clock;
    ProgramFiles files(ProgramFolder(folder.path()), clock);
    Settings settings;
    test::FakeDialogs dialogs;
    test::FakeStarter starter;
    MemoryRegistry registry;
    SystemFileSystem fs;
    Workspace workspace(settings, files, starter, fs);
    MainWindow window(settings, workspace, dialogs, starter, registry);

    QAction* action = nullptr;
    // The match is on the whole text, so an action spelled with a mnemonic, such as &About, would
    // not be found and the check below would stop the test.
    for (QAction* candidate : window.findChildren<QAction*>())
        if (candidate->text() == item)
            action = candidate;
    QVERIFY2(action, qPrintable(item));

    QPointer<QWidget> opened;
    bool seen = false;
    // This must be queued before trigger(), which returns only after the modal window closes. The
    // timer fires in that window's own event loop, where the checks run and the click ends the
    // loop.
    QTimer::singleShot(0, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        opened = modal;
        seen = true;
        QCOMPARE(modal->windowTitle(), caption);
        QCOMPARE(modal->parentWidget(), &window);
        QTest::mouseClick(modal->findChild<QPushButton*>(close_button), Qt::LeftButton);
    });
    action->trigger();
    // A failed check inside the lambda leaves only the lambda, and a trigger that opened nothing
    // would never run it, so the flag proves that a modal window was met.
    QVERIFY(seen);
    QVERIFY(opened.isNull());  // closed and discarded
    QVERIFY(dialogs.all_answered());
    QVERIFY(starter.started.isEmpty());
}

}  // namespace kitvane

QTEST_MAIN(kitvane::HelpMenuTest)
#include "help_menu_test.moc"
