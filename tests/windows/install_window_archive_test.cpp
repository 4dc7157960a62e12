// The install window on an archive: the list shows its files with the add-ons checked and the
// refused ones without a box; Install Addon installs what is checked, and a damaged archive is
// named with what is wrong and installs nothing.
#include "support/archive_maker.h"
#include "support/fake_dialogs.h"
#include "support/fake_starter.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"
#include "windows/install_window.h"

#include <QDir>
#include <QtTest>

#include <memory>

namespace kitvane {

using test::FakeDialogs;
using test::TempFolder;

class InstallWindowArchiveTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempFolder> home;
    std::unique_ptr<test::ScopedEnv> home_env, data_env;
    std::unique_ptr<TempFolder> dir;
    std::unique_ptr<FakeDialogs> fake;
    SystemFileSystem fs;
    FixedClock clock{QDate(2024, 3, 9)};
    std::unique_ptr<ProgramFiles> files;
    Settings settings;
    test::FakeStarter starter;
    std::unique_ptr<Workspace> workspace;
    QString downloads, maps;

    static QStringList rows(const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem* item = list->item(i);
            const bool box = item->data(Qt::CheckStateRole).isValid();
            texts << (box ? (item->checkState() == Qt::Checked ? "[x]" : "[ ]") : "") + item->text();
        }
        return texts;
    }

private Q_SLOTS:
    void init() {
        home = std::make_unique<TempFolder>();
        home_env = std::make_unique<test::ScopedEnv>("HOME", QFile::encodeName(home->path()));
        data_env = std::make_unique<test::ScopedEnv>("XDG_DATA_HOME", QFile::encodeName(home->path() + "/.local/share"));
        dir = std::make_unique<TempFolder>();
        fake = std::make_unique<FakeDialogs>();
        downloads = dir->make_folder("Down");
        maps = dir->make_folder("Games/Maps");
        files = std::make_unique<ProgramFiles>(ProgramFolder(dir->make_folder("program")), clock);
        workspace = std::make_unique<Workspace>(settings, *files, starter, fs);
    }
    void cleanup() {
        QVERIFY2(fake->all_answered(), qPrintable(fake->unexpected.join('\n')));
        workspace.reset();
    }

    void lists_then_installs_what_is_checked_data() {
        QTest::addColumn<QStringList>("toggle");     // rows whose box the user clicks
        QTest::addColumn<QStringList>("installed");  // the folder's files afterwards
        QTest::newRow("as checked") << QStringList{} << QStringList{"good.pak"};
        QTest::newRow("readme instead") << QStringList{" good.pak", " readme.txt"} << QStringList{"readme.txt"};
        QTest::newRow("nothing") << QStringList{" good.pak"} << QStringList{};
    }
    void lists_then_installs_what_is_checked() {
        QFETCH(QStringList, toggle);
        QFETCH(QStringList, installed);
        const QString archive = downloads + "/pack.zip";
        QVERIFY(test::make_archive(archive, test::MadeFormat::Zip,
                                   {{"good.pak", "good"}, {"readme.txt", "read me"}, {"../escape.pak", "out"}}));
        InstallWindow window(maps, *fake, *workspace);
        fake->expect_open_file(archive);
        window.install_addon();
        QCOMPARE(window.listed_archive(), archive);
        QCOMPARE(rows(window.results()),
                 (QStringList{" Files in " + archive + " (the checked ones will be installed):", "[x] good.pak",
                              "[ ] readme.txt", "    ../escape.pak - never installed: its name leads out of the folder"}));
        for (const QString& row : toggle) {
            QListWidgetItem* item = window.results()->findItems(row, Qt::MatchExactly).value(0);
            QVERIFY(item);
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
        window.install_addon();  // no dialog: the archive's files are installed
        QCOMPARE(QDir(maps).entryList(QDir::Files | QDir::Hidden), installed);
        QVERIFY(QFile::exists(archive));
        QVERIFY(window.listed_archive().isEmpty());
        if (installed.isEmpty())
            QCOMPARE(rows(window.results()), QStringList{" No file of " + archive + " was installed: none was checked."});
        else
            QCOMPARE(rows(window.results()),
                     QStringList{" Installed " + archive + "/" + installed.at(0) + " to " + maps + "/" + installed.at(0)});
        QVERIFY(QDir(dir->path() + "/Games").entryList(QDir::AllEntries | QDir::NoDotAndDotDot) == QStringList{"Maps"});
    }

    void a_damaged_archive_is_named_and_installs_nothing() {
        const QString archive = downloads + "/broken.7z";
        TempFolder::write_file(archive, "7z\xbc\xaf\x27\x1c not really");
        InstallWindow window(maps, *fake, *workspace);
        window.give_files({archive});
        QVERIFY(window.listed_archive().isEmpty());
        QCOMPARE(window.results()->count(), 1);
        QVERIFY2(window.results()->item(0)->text().contains(archive), qPrintable(window.results()->item(0)->text()));
        QVERIFY(QDir(maps).entryList(QDir::Files | QDir::Hidden).isEmpty());
        fake->expect_open_file(std::nullopt);  // the next press asks for a file again
        window.install_addon();
    }
};

}  // namespace kitvane

QTEST_MAIN(kitvane::InstallWindowArchiveTest)
#include "install_window_archive_test.moc"
