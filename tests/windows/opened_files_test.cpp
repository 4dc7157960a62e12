// Files opened with the program (from the desktop, on its command line, or handed over by a
// second start): a settings profile is loaded as Load Settings loads one and the options window
// shows it; other files open the install window, which installs them all with one press.
#include "settings/profile.h"
#include "windows/install_window.h"
#include "windows/main_window_world.h"
#include "windows/opened_files.h"
#include "windows/options_window.h"

#include <QGroupBox>
#include <QLabel>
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

    // A profile opened from outside fills the options window and changes nothing: the settings,
    // Launch and the profile the next start loads stay as they were until Apply (or Save
    // Settings) takes it; the close box or Escape drops it. Launch runs the game of the settings
    // in force before and after.
    void an_opened_profile_waits_for_apply_data() {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("taken");
        QTest::newRow("Apply") << QStringLiteral("Apply") << true;
        QTest::newRow("Save Settings") << QStringLiteral("Save Settings") << true;
        QTest::newRow("close box") << QStringLiteral("close box") << false;
        QTest::newRow("Escape") << QStringLiteral("Escape") << false;
    }
    void an_opened_profile_waits_for_apply() {
        QFETCH(QString, ending);
        QFETCH(bool, taken);
        MainWindowWorld world;
        world.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(world.window.get()));
        const QString own_game = world.program.file(QStringLiteral("own.sh"));
        const QString their_game = world.program.file(QStringLiteral("their.sh"));
        world.program.write(QStringLiteral("own.sh"), "#!/bin/sh\n");
        world.program.write(QStringLiteral("their.sh"), "#!/bin/sh\n");
        world.settings.set(SettingsField::ApplicationPath, own_game);
        world.settings.set(SettingsField::GameName, QStringLiteral("Mine"));
        kitvane::Settings other;
        other.set(SettingsField::ApplicationPath, their_game);
        other.set(SettingsField::GameName, QStringLiteral("Raider"));
        other.set(SettingsField::Type1Name, QStringLiteral("Maps"));
        const QString profile = world.program.file(QStringLiteral("raider.kvf"));
        QVERIFY(kitvane::write_profile(other, profile));

        kitvane::OpenedFiles opened(*world.window);
        opened.open({profile});
        kitvane::OptionsWindow* options = world.window->options_window();
        QTRY_VERIFY(options->isVisible());
        // Shown, and said where it comes from; nothing taken.
        QCOMPARE(options->box(SettingsField::GameName)->text(), QStringLiteral("Raider"));
        QCOMPARE(options->box(SettingsField::ApplicationPath)->text(), their_game);
        QCOMPARE(options->frame(1)->title(), QStringLiteral("Maps"));
        QVERIFY(options->offer_note()->isVisible());
        QVERIFY2(options->offer_note()->toolTip().contains(profile), qPrintable(options->offer_note()->toolTip()));
        // The line stands whole in its place, its path cut in the middle where it must be.
        QVERIFY(options->offer_note()->fontMetrics().horizontalAdvance(options->offer_note()->text()) <=
                options->offer_note()->width());
        QVERIFY(options->offer_note()->text().endsWith(QStringLiteral("keeps your settings.")));
        QCOMPARE(options->offered_profile(), profile);
        QCOMPARE(world.settings.get(SettingsField::ApplicationPath), own_game);
        QCOMPARE(world.settings.get(SettingsField::GameName), QStringLiteral("Mine"));
        QVERIFY(!QFile::exists(world.files.last_profile_file()));
        QVERIFY(world.workspace.launch());
        QCOMPARE(world.starter.started.constLast().program, own_game);

        if (ending == QLatin1String("Apply")) {
            options->apply();
        } else if (ending == QLatin1String("Save Settings")) {
            const QString saved = world.program.file(QStringLiteral("saved.KVF"));
            world.dialogs.expect_save_file(saved);
            world.dialogs.expect_inform();
            options->save_settings();
            QCOMPARE(kitvane::read_profile(saved).values[0], their_game);
        } else if (ending == QLatin1String("close box")) {
            options->close();
        } else {
            options->activateWindow();
            QTRY_VERIFY(options->isActiveWindow());
            QTest::keyClick(options->box(SettingsField::GameName), Qt::Key_Escape);
        }
        QVERIFY(!options->isVisible() || ending == QLatin1String("Save Settings"));
        QVERIFY(options->offered_profile().isEmpty());
        QVERIFY(!options->offer_note()->isVisible());
        QCOMPARE(world.settings.get(SettingsField::GameName), taken ? QStringLiteral("Raider") : QStringLiteral("Mine"));
        QCOMPARE(options->box(SettingsField::GameName)->text(), world.settings.get(SettingsField::GameName));
        QCOMPARE(options->box(SettingsField::ApplicationPath)->text(), taken ? their_game : own_game);
        if (ending == QLatin1String("Apply"))
            QVERIFY(TempFolder::read_file(world.files.last_profile_file()).contains(profile.toUtf8()));
        else if (!taken)
            QVERIFY(!QFile::exists(world.files.last_profile_file()));
        QVERIFY(world.workspace.launch());
        QCOMPARE(world.starter.started.constLast().program, taken ? their_game : own_game);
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
        QVERIFY(world.window->options_window()->offered_profile().isEmpty());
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

    // On a normal start the type's lists are read once the window has been drawn: until then
    // they show nothing, and add-ons opened with the program wait for them, so that they go into
    // the folder of the type shown. A type picked before that is the one that stays shown.
    void addons_opened_at_start_wait_for_the_lists_data() {
        QTest::addColumn<bool>("type_picked_first");
        QTest::newRow("the start's type") << false;
        QTest::newRow("a type picked before the lists are read") << true;
    }
    void addons_opened_at_start_wait_for_the_lists() {
        QFETCH(bool, type_picked_first);
        MainWindowWorld world;
        const QString active = world.program.make_folder(QStringLiteral("active"));
        const QString second = world.program.make_folder(QStringLiteral("second"));
        const QString disabled = world.program.make_folder(QStringLiteral("off"));
        world.program.write(QStringLiteral("active/castle.pak"), "c");
        world.program.write(QStringLiteral("second/tower.pak"), "t");
        world.program.write(QStringLiteral("off/moat.pak"), "m");
        world.settings.set(SettingsField::Type1Name, QStringLiteral("Maps"));
        world.settings.set(SettingsField::Type1Folder, active);
        world.settings.set(SettingsField::Type2Name, QStringLiteral("Skins"));
        world.settings.set(SettingsField::Type2Folder, second);
        world.settings.set(SettingsField::DisabledPath, disabled);
        kitvane::StartUpResult start;
        start.type_to_show = 1;
        start.type_captions = {QStringLiteral("Maps"), QStringLiteral("Skins"), QString(), QString()};
        world.window->show_start_up(start, kitvane::MainWindow::Lists::AfterFirstPaint);
        QVERIFY(world.window->lists_pending());
        QVERIFY(world.window->active_list().names().isEmpty());
        QVERIFY(world.window->disabled_list().names().isEmpty());
        TempFolder downloads;
        downloads.write(QStringLiteral("bridge.pak"), "b");
        QString destination;
        when_install_window_opens([&](kitvane::InstallWindow* window) { destination = window->destination_box()->text(); });
        kitvane::OpenedFiles opened(*world.window);
        opened.open({downloads.file(QStringLiteral("bridge.pak"))});
        if (type_picked_first)
            world.window->show_type(2);
        world.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(world.window.get()));
        QTRY_VERIFY(!destination.isEmpty());
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(!world.window->lists_pending());
        QCOMPARE(destination, type_picked_first ? second : active);
        QCOMPARE(world.window->active_list().names(),
                 QStringList{type_picked_first ? QStringLiteral("tower.pak") : QStringLiteral("castle.pak")});
        QCOMPARE(world.window->disabled_list().names(), QStringList{QStringLiteral("moat.pak")});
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
        // Offered in the options window once the install window is gone; taken by Apply.
        QTRY_COMPARE(world.window->options_window()->box(SettingsField::GameName)->text(), QStringLiteral("Later"));
        QCOMPARE(world.settings.get(SettingsField::GameName), QString());
        world.window->options_window()->apply();
        QCOMPARE(world.settings.get(SettingsField::GameName), QStringLiteral("Later"));
    }
};

QTEST_MAIN(OpenedFilesTest)
#include "opened_files_test.moc"
