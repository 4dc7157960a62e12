// The options and install windows as the main window opens them.
#include "settings/profile.h"
#include "windows/install_window.h"
#include "windows/main_window_world.h"
#include "windows/options_window.h"

#include <QAction>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace kitvane {

using test::MainWindowWorld;
using test::TempFolder;
using F = SettingsField;

// Runs the options and install windows inside a whole main window, to check what passes between
// them: which settings show at once, which wait for Apply, and which folder an install goes to.
class OptionsWiringTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainWindowWorld> world;

    // These accessors look through `world` on each call, so they are valid only between `init` and
    // `cleanup`. They return non-const references although they are const, because the pointer and
    // not the world is the member.
    TempFolder& dir() const { return world->program; }
    Settings& settings() const { return world->settings; }
    test::FakeDialogs& fake() const { return world->dialogs; }
    MainWindow* window() const { return world->window.get(); }
    QString folder(const QString& name) const { return dir().path() + QLatin1Char('/') + name; }
    QAction* install_item() const { return window()->findChild<QAction*>(QStringLiteral("INSTALLADDON")); }
    QString button_caption(const char* name) const { return window()->findChild<QPushButton*>(name)->text(); }

private Q_SLOTS:
    void init() {
        world = std::make_unique<MainWindowWorld>();
        for (const char* name : {"maps", "sounds", "disabled"})
            dir().make_folder(QString::fromLatin1(name));
        // One file in each folder, so a list's contents also tell which folder it is showing.
        dir().write("maps/castle.map", "m");
        dir().write("sounds/boom.wav", "s");
        dir().write("disabled/old.map", "d");
        // Set after the main window was built, as if typed into the options, and without Apply.
        // Types 2 and 4 have no folder.
        settings().set_from({"/games/raider", folder("disabled"), "Raider", "Maps", folder("maps"), "Skins", "",
                             "Sounds", folder("sounds"), "Mods", ""});
    }
    void cleanup() {
        // The main window goes while the dialogs and settings still exist, and before the check,
        // so a box opened while it is being destroyed is counted too.
        world->window.reset();
        QVERIFY2(fake().all_answered(), qPrintable(fake().unexpected.join(QLatin1Char('\n'))));
        world.reset();
    }

    // The options window exists, hidden, from the start. The menu item and `open_options` both
    // show that one object, which is why text typed before a close is still there afterwards.
    void setup_shows_the_one_options_window() {
        QVERIFY(window()->options_window());
        QVERIFY(window()->options_window()->isHidden());
        window()->findChild<QAction*>(QStringLiteral("Options"))->trigger();
        OptionsWindow* options = window()->options_window();
        QVERIFY(options->isVisible());
        // Non-modal, so the main window can still be used while the options are open.
        QCOMPARE(options->windowModality(), Qt::NonModal);
        QCOMPARE(options->box(F::GameName)->text(), QStringLiteral("Raider"));

        // The folder of type 4 is empty in `init`, so the typed keys make up the whole value.
        QTest::keyClicks(options->box(F::Type4Folder), QStringLiteral("/games/mods"));
        options->close();
        window()->open_options();
        QCOMPARE(window()->options_window(), options);
        QVERIFY(options->isVisible());
        QCOMPARE(options->box(F::Type4Folder)->text(), QStringLiteral("/games/mods"));
    }

    void apply_returns_the_main_window_to_type_1() {
        // Starts away from type 1, as otherwise the return to it on Apply could not be seen.
        window()->show_type(3);
        QCOMPARE(window()->active_list().folder(), folder("sounds"));
        QCOMPARE(window()->windowTitle(), QStringLiteral("Kitvane - Sounds"));

        window()->open_options();
        OptionsWindow* options = window()->options_window();
        options->box(F::Type1Name)->clear();
        QTest::keyClicks(options->box(F::Type1Name), QStringLiteral("Maps & Levels"));
        // The setting already holds the new name at this point, yet the button is still blank:
        // `show_type` and typing leave the buttons alone.
        QCOMPARE(button_caption("ShowOPT1"), QString());  // the buttons change only on Apply
        QTest::mouseClick(options->findChild<QPushButton*>("Command1"), Qt::LeftButton);

        QVERIFY(options->isHidden());
        QCOMPARE(window()->active_list().folder(), folder("maps"));
        QCOMPARE(window()->active_list().names(), QStringList{"castle.map"});
        QCOMPARE(window()->disabled_list().folder(), folder("disabled"));
        // A window title shows an ampersand as it is, so it has one here, while the menu item and
        // the button below need it doubled to show one.
        QCOMPARE(window()->windowTitle(), QStringLiteral("Kitvane - Maps & Levels"));
        // the install item names type 1 by its name, as every other caption does
        QCOMPARE(install_item()->text(), QStringLiteral("Install Addon - Maps && Levels"));
        QCOMPARE(button_caption("ShowOPT1"), QStringLiteral("Maps && Levels"));
        // Apply refreshes the other buttons as well, not only that of the type whose name changed.
        QCOMPARE(button_caption("SHOWOPT3"), QStringLiteral("Sounds"));
    }

    void loading_a_profile_does_not_apply() {
        window()->show_type(3);
        Settings other;
        // Blank for type 3, the type on show. If the load applied anything, the title and the
        // list's folder would lose "Sounds" at once.
        other.set_from({"", folder("disabled"), "Other", "Levels", folder("maps"), "", "", "", "", "", ""});
        const QString path = dir().file("other.KVF");
        QVERIFY(write_profile(other, path));

        window()->open_options();
        fake().expect_open_file(path);
        window()->options_window()->load_settings();
        // The settings themselves do change straight away; the checks below are about what the
        // main window shows.
        QCOMPARE(settings().values(), other.values());
        QCOMPARE(window()->windowTitle(), QStringLiteral("Kitvane - Sounds"));
        QCOMPARE(window()->active_list().folder(), folder("sounds"));
        QCOMPARE(install_item()->text(), QStringLiteral("Install Addon - Sounds"));
        QVERIFY(window()->options_window()->isVisible());
    }

    void install_item_opens_the_install_window_on_the_active_folder() {
        window()->show_type(3);
        const QString source = dir().file("new.wav");
        TempFolder::write_file(source, "n");
        QString destination;
        QStringList results;
        // The install window is modal, so `trigger` does not return until it closes. The timer
        // queues this block beforehand, and it then runs inside the window's own event loop.
        QTimer::singleShot(0, [&] {
            auto* install = qobject_cast<InstallWindow*>(QApplication::activeModalWidget());
            QVERIFY(install);
            // Copied out here, because the window may be gone by the time `trigger` returns.
            destination = install->destination_box()->text();
            fake().expect_open_file(source);
            install->install_addon();
            for (int i = 0; i < install->results()->count(); ++i)
                results << install->results()->item(i)->text();
            // Ends the modal loop. Without it `trigger` would wait for ever.
            install->reject();
        });
        install_item()->trigger();
        QCOMPARE(destination, folder("sounds"));
        // `value(0)` gives an empty string when there are no results, so the comparison fails
        // cleanly and does not index out of range. The text is compared letter for letter,
        // spelling included.
        QCOMPARE(results.value(0), " Copied " + source + " succesfuly to " + folder("sounds") + "/new.wav");
        // Checks the copy on disk apart from the message. The list is polled afterwards because it
        // picks up changes to its folder a little later.
        QVERIFY(QFileInfo::exists(folder("sounds") + "/new.wav"));
        // the main window's list follows its folder: the file installed comes in
        QTRY_COMPARE(window()->active_list().names(), (QStringList{"boom.wav", "new.wav"}));
    }
};

}  // namespace kitvane

QTEST_MAIN(kitvane::OptionsWiringTest)
#include "options_wiring_test.moc"
