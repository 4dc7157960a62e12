// Files opened with the program (from the desktop, on its command line, or handed over by a
// second start): a settings profile is loaded as Load Settings loads one and the options window
// shows it; other files open the install window, which installs them all with one press.
#include "settings/profile.h"
#include "windows/install_window.h"
#include "windows/main_window_world.h"
#include "windows/opened_files.h"
#include "windows/options_window.h"

#include <QListWidget>

#include <functional>
#include <QtTest>

using kitvane::SettingsField;
using kitvane::test::FakeDialogs;
using kitvane::test::MainWindowWorld;
using kitvane::test::TempFolder;

namespace {

QStringList items(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Runs `act` on the install window once it is open and modal, from the event loop that window
// runs, then closes it with Cancel. Gives up after a few seconds.
void when_install_window_opens(std::function<void(kitvane::InstallWindow*)> act) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act = std::move(act), tries = 0]() mutable {
        auto* window = qobject_cast<kitvane::InstallWindow*>(QApplication::activeModalWidget());
        if (window || ++tries > 250) {
            timer->stop();
            timer->deleteLater();
        }
        if (window) {
            act(window);
            window->reject();
        }
    });
    timer->start();
}

}  // namespace

class OpenedFilesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tells_profiles_by_their_ending_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("profile");
        QTest::newRow("upper case") << QStringLiteral("/p/game.KVF") << true;
        QTest::newRow("lower case") << QStringLiteral("/p/game.kvf") << true;
        QTest::newRow("mixed case") << QStringLiteral("/p/game.KvF") << true;
        QTest::newRow("an add-on") << QStringLiteral("/p/map.zip") << false;
        QTest::newRow("KVF inside the name") << QStringLiteral("/p/game.KVF.zip") << false;
        QTest::newRow("no dot") << QStringLiteral("/p/gameKVF") << false;
    }
    void tells_profiles_by_their_ending() {
        QFETCH(QString, path);
        QFETCH(bool, profile);
        QCOMPARE(kitvane::OpenedFiles::is_profile(path), profile);
    }

    void a_profile_is_loaded_and_shown() {
        MainWindowWorld world;
        world.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(world.window.get()));
        kitvane::Settings other;
        other.set(SettingsField::GameName, QStringLiteral("Raider"));
        other.set(SettingsField::Type1Name, QStringLiteral("Maps"));
        const QString profile = world.program.file(QStringLiteral("raider.kvf"));
        QVERIFY(kitvane::write_profile(other, profile));

        kitvane::OpenedFiles opened(*world.window);
        opened.open({profile});
        QTRY_VERIFY(world.window->options_window()->isVisible());
        QCOMPARE(world.settings.get(SettingsField::GameName), QStringLiteral("Raider"));
        QCOMPARE(world.window->options_window()->box(SettingsField::Type1Name)->text(), QStringLiteral("Maps"));
        // The next start loads it, as after Load Settings.
        QVERIFY(TempFolder::read_file(world.files.last_profile_file()).contains(profile.toUtf8()));
        QVERIFY(world.dialogs.all_answered());
    }

    void a_damaged_profile_is_reported_and_changes_nothing() {
        MainWindowWorld world;
        world.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(world.window.get()));
        world.settings.set(SettingsField::GameName, QStringLiteral("Kept"));
        const QString missing = world.program.file(QStringLiteral("gone.KVF"));
        world.dialogs.expect_inform();
        kitvane::OpenedFiles opened(*world.window);
        opened.open({missing});
        QTRY_VERIFY(world.dialogs.all_answered());
        QCOMPARE(world.dialogs.shown.constLast().text, QStringLiteral("There was an error reading the file"));
        QCOMPARE(world.settings.get(SettingsField::GameName), QStringLiteral("Kept"));
        QVERIFY(!QFile::exists(world.files.last_profile_file()));
        QVERIFY(!world.window->options_window()->isVisible());
    }

    // Several add-ons: one install window, into the shown type's folder, names them all; one press
    // of Install Addon installs them one after another, with no file dialog.
    void addons_open_one_install_window_for_all() {
        MainWindowWorld world;
        world.set_up_folders({}, {});
        world.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(world.window.get()));
        TempFolder downloads;
        downloads.write(QStringLiteral("one.zip"), "1");
        downloads.write(QStringLiteral("two words.pak"), "2");
        const QStringList files = {downloads.file(QStringLiteral("one.zip")), downloads.file(QStringLiteral("two words.pak"))};
        QStringList listed;
        QStringList results;
        QString destination;
        when_install_window_opens([&](kitvane::InstallWindow* window) {
            destination = window->destination_box()->text();
            listed = items(window->results());
            window->install_addon();
            results = items(window->results());
        });
        kitvane::OpenedFiles opened(*world.window);
        opened.open(files);
        QTRY_VERIFY(!results.isEmpty());
        QTRY_VERIFY(!QApplication::activeModalWidget());

        const QString active = world.program.file(QStringLiteral("active"));
        QCOMPARE(destination, active);
        QCOMPARE(listed, (QStringList{QStringLiteral(" To install: ") + files[0], QStringLiteral(" To install: ") + files[1]}));
        QCOMPARE(results.size(), 4);
        QVERIFY(results[0].startsWith(QStringLiteral(" Copied ") + files[0]));
        QVERIFY(results[2].startsWith(QStringLiteral(" Copied ") + files[1]));
        QCOMPARE(TempFolder::read_file(active + QStringLiteral("/one.zip")), QByteArray("1"));
        QCOMPARE(TempFolder::read_file(active + QStringLiteral("/two words.pak")), QByteArray("2"));
        QVERIFY(!QFile::exists(files[0]));
        QVERIFY(world.dialogs.all_answered());  // no file dialog was asked for
    }

    // Files that come while a modal window is open wait until it closes.
    void files_wait_for_an_open_modal_window() {
        MainWindowWorld world;
        world.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(world.window.get()));
        kitvane::Settings other;
        other.set(SettingsField::GameName, QStringLiteral("Later"));
        const QString profile = world.program.file(QStringLiteral("later.KVF"));
        QVERIFY(kitvane::write_profile(other, profile));
        kitvane::OpenedFiles opened(*world.window);
        QString while_open;
        when_install_window_opens([&](kitvane::InstallWindow*) {
            opened.open({profile});
            QTest::qWait(500);
            while_open = world.settings.get(SettingsField::GameName);
        });
        world.window->open_install();
        QCOMPARE(while_open, QString());
        QTRY_COMPARE(world.settings.get(SettingsField::GameName), QStringLiteral("Later"));
    }
};

QTEST_MAIN(OpenedFilesTest)
#include "opened_files_test.moc"
