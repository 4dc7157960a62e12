// The options and install windows as the main window opens them.
#include "platform/registry.h"
#include "settings/profile.h"
#include "support/temp_folder.h"
#include "sysinfo/support/fake_starter.h"
#include "windows/insaddon.h"
#include "windows/mconsole.h"
#include "windows/optionsd.h"
#include "windows/support/fake_dialogs.h"

#include <QAction>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace kitvane {

using test::FakeDialogs;
using test::FakeStarter;
using test::TempFolder;
using F = SettingsField;

class OptionsWiringTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempFolder> dir;
    FixedClock clock{QDate(2026, 12, 13)};
    std::unique_ptr<ProgramFiles> files;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<FakeDialogs> fake;
    FakeStarter starter;
    MemoryRegistry registry;
    std::unique_ptr<MCONSOLE> window;

    QString folder(const QString& name) const { return dir->path() + QLatin1Char('/') + name; }
    QAction* install_item() const { return window->findChild<QAction*>(QStringLiteral("INSTALLADDON")); }
    QString button_caption(const char* name) const { return window->findChild<QPushButton*>(name)->text(); }

private Q_SLOTS:
    void init() {
        dir = std::make_unique<TempFolder>();
        files = std::make_unique<ProgramFiles>(ProgramFolder(dir->path()), clock);
        settings = std::make_unique<Settings>();
        fake = std::make_unique<FakeDialogs>();
        for (const char* name : {"maps", "sounds", "disabled"})
            dir->make_folder(QString::fromLatin1(name));
        dir->write("maps/castle.map", "m");
        dir->write("sounds/boom.wav", "s");
        dir->write("disabled/old.map", "d");
        settings->set_from({"/games/raider", folder("disabled"), "Raider", "Maps", folder("maps"), "Skins", "",
                            "Sounds", folder("sounds"), "Mods", ""});
        window = std::make_unique<MCONSOLE>(*settings, *files, *fake, starter, registry);
    }
    void cleanup() {
        window.reset();
        QVERIFY2(fake->all_answered(), qPrintable(fake->unexpected.join(QLatin1Char('\n'))));
    }

    void setup_shows_the_one_options_window() {
        QVERIFY(window->options_window());
        QVERIFY(window->options_window()->isHidden());
        window->findChild<QAction*>(QStringLiteral("Options"))->trigger();
        OPTIONSD* options = window->options_window();
        QVERIFY(options->isVisible());
        QCOMPARE(options->windowModality(), Qt::NonModal);
        QCOMPARE(options->box(F::GameName)->text(), QStringLiteral("Raider"));

        QTest::keyClicks(options->box(F::Type4Folder), QStringLiteral("/games/mods"));
        options->close();
        window->open_options();
        QCOMPARE(window->options_window(), options);
        QVERIFY(options->isVisible());
        QCOMPARE(options->box(F::Type4Folder)->text(), QStringLiteral("/games/mods"));
    }

    void apply_returns_the_main_window_to_type_1() {
        window->show_type(3);
        QCOMPARE(window->active_list().folder(), folder("sounds"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Kitvane - Sounds"));

        window->open_options();
        OPTIONSD* options = window->options_window();
        options->box(F::Type1Name)->clear();
        QTest::keyClicks(options->box(F::Type1Name), QStringLiteral("Maps & Levels"));
        QCOMPARE(button_caption("ShowOPT1"), QString());  // the buttons change only on Apply
        QTest::mouseClick(options->findChild<QPushButton*>("Command1"), Qt::LeftButton);

        QVERIFY(options->isHidden());
        QCOMPARE(window->active_list().folder(), folder("maps"));
        QCOMPARE(window->active_list().names(), QStringList{"castle.map"});
        QCOMPARE(window->disabled_list().folder(), folder("disabled"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Kitvane - Maps & Levels"));
        // the install item names type 1 by its name, as every other caption does
        QCOMPARE(install_item()->text(), QStringLiteral("Install Addon - Maps && Levels"));
        QCOMPARE(button_caption("ShowOPT1"), QStringLiteral("Maps && Levels"));
        QCOMPARE(button_caption("SHOWOPT3"), QStringLiteral("Sounds"));
    }

    void loading_a_profile_does_not_apply() {
        window->show_type(3);
        Settings other;
        other.set_from({"", folder("disabled"), "Other", "Levels", folder("maps"), "", "", "", "", "", ""});
        const QString path = dir->file("other.KVF");
        QVERIFY(write_profile(other, path));

        window->open_options();
        fake->expect_open_file(path);
        window->options_window()->load_settings();
        QCOMPARE(settings->values(), other.values());
        QCOMPARE(window->windowTitle(), QStringLiteral("Kitvane - Sounds"));
        QCOMPARE(window->active_list().folder(), folder("sounds"));
        QCOMPARE(install_item()->text(), QStringLiteral("Install Addon - Sounds"));
        QVERIFY(window->options_window()->isVisible());
    }

    void install_item_opens_the_install_window_on_the_active_folder() {
        window->show_type(3);
        const QString source = dir->file("new.wav");
        TempFolder::write_file(source, "n");
        QString destination;
        QStringList results;
        QTimer::singleShot(0, [&] {
            auto* install = qobject_cast<insaddon*>(QApplication::activeModalWidget());
            QVERIFY(install);
            destination = install->destination_box()->text();
            fake->expect_open_file(source);
            install->install_addon();
            for (int i = 0; i < install->results()->count(); ++i)
                results << install->results()->item(i)->text();
            install->reject();
        });
        install_item()->trigger();
        QCOMPARE(destination, folder("sounds"));
        QCOMPARE(results.value(0), " Copied " + source + " succesfuly to " + folder("sounds") + "/new.wav");
        QVERIFY(QFileInfo::exists(folder("sounds") + "/new.wav"));
        // the main window's lists are not refreshed by an install
        QCOMPARE(window->active_list().names(), QStringList{"boom.wav"});
    }
};

}  // namespace kitvane

QTEST_MAIN(kitvane::OptionsWiringTest)
#include "options_wiring_test.moc"
