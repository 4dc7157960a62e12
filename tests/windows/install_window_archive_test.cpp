// The install window on an archive: the list shows its files with the add-ons checked and the
// refused ones without a box; Install Addon installs what is checked, and a damaged archive is
// named with what is wrong and installs nothing. The files are read off the window's thread:
// the list says so meanwhile, Install Addon waits for them, and a later archive supersedes.
#include "support/archive_maker.h"
#include "support/fake_dialogs.h"
#include "support/fake_starter.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"
#include "support/waits.h"
#include "windows/install_window.h"
#include "support/waits.h"

#include <QDir>
#include <QPushButton>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace kitvane {

using test::FakeDialogs;
using test::TempFolder;

// Holds up the reading of archives as a slow disk would. A read held goes on by itself after a
// while: a window that waited for it fails its test instead of hanging it.
class ReadGate {
public:
    void hold() { set_held(true); }
    void let_through() { set_held(false); }
    // Waits until a read waits at the gate.
    bool wait_for_a_held_read() {
        std::unique_lock lock(shared_->mutex);
        return shared_->changed.wait_for(lock, std::chrono::seconds(10), [this] { return shared_->waiting > 0; });
    }
    InstallWindow::Lister lister() const {
        return [shared = shared_](const QString& archive) {
            {
                std::unique_lock lock(shared->mutex);
                ++shared->waiting;
                shared->changed.notify_all();
                (void)shared->changed.wait_for(lock, std::chrono::seconds(20), [&] { return !shared->held; });
                --shared->waiting;
            }
            return list_archive(archive);
        };
    }

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        bool held = false;
        int waiting = 0;
    };
    void set_held(bool held) {
        std::lock_guard lock(shared_->mutex);
        shared_->held = held;
        shared_->changed.notify_all();
    }
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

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

    // Each entry never installed says why on its row.
    void refused_entries_say_why_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("why");
        QTest::newRow("out of the folder") << "../escape.pak" << "its name leads out of the folder";
        QTest::newRow("our own move") << ".kitvane-move-99999-abc" << "its name is one Kitvane keeps for its own temporary files";
        QTest::newRow("our own save") << ".kitvane-save-99998-xyz" << "its name is one Kitvane keeps for its own temporary files";
    }
    void refused_entries_say_why() {
        QFETCH(QString, entry);
        QFETCH(QString, why);
        const QString archive = downloads + "/pack.zip";
        QVERIFY(kitvane::test::make_archive(archive, test::MadeFormat::Zip, {{"good.pak", "good"}, {entry.toStdString(), "bytes"}}));
        InstallWindow window(maps, *fake, *workspace);
        fake->expect_open_file(archive);
        window.install_addon();
        QVERIFY(kitvane::test::wait_until([&] { return window.reading_archives().isEmpty(); }));
        QVERIFY2(rows(window.results()).contains("    " + entry + " - never installed: " + why),
                 qPrintable(rows(window.results()).join('\n')));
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
        QVERIFY(kitvane::test::make_archive(archive, test::MadeFormat::Zip,
                                   {{"good.pak", "good"}, {"readme.txt", "read me"}, {"../escape.pak", "out"}}));
        InstallWindow window(maps, *fake, *workspace);
        fake->expect_open_file(archive);
        window.install_addon();
        QVERIFY(kitvane::test::wait_until([&] { return window.reading_archives().isEmpty(); }));
        QCOMPARE(window.listed_archives(), QStringList{archive});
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
        QVERIFY(window.listed_archives().isEmpty());
        if (installed.isEmpty())
            QCOMPARE(rows(window.results()), QStringList{" No file of " + archive + " was installed: none was checked."});
        else
            QCOMPARE(rows(window.results()),
                     QStringList{" Installed " + archive + "/" + installed.at(0) + " to " + maps + "/" + installed.at(0)});
        QVERIFY(QDir(dir->path() + "/Games").entryList(QDir::AllEntries | QDir::NoDotAndDotDot) == QStringList{"Maps"});
    }

    void reads_the_files_off_the_windows_thread_data() {
        QTest::addColumn<QStringList>("chosen");  // archives chosen one after another, the first read held
        QTest::addColumn<QString>("heading");     // the list's first line once read ("" for the archive)
        QTest::addColumn<bool>("listed");         // whether the last one's files are there to install
        QTest::newRow("one archive") << QStringList{"pack.zip"} << QString(" Files in %1 (the checked ones will be installed):") << true;
        QTest::newRow("a later one supersedes") << QStringList{"pack.zip", "other.tar.gz"}
                                                << QString(" Files in %1 (the checked ones will be installed):") << true;
        QTest::newRow("a later damaged one") << QStringList{"pack.zip", "broken.7z"} << QString() << false;
    }
    void reads_the_files_off_the_windows_thread() {
        QFETCH(QStringList, chosen);
        QFETCH(QString, heading);
        QFETCH(bool, listed);
        QVERIFY(kitvane::test::make_archive(downloads + "/pack.zip", test::MadeFormat::Zip,
                                   {{"good.pak", "good"}, {"readme.txt", "read me"}, {"../escape.pak", "out"}}));
        QVERIFY(kitvane::test::make_archive(downloads + "/other.tar.gz", test::MadeFormat::TarGz, {{"other.pak", "other"}}));
        TempFolder::write_file(downloads + "/broken.7z", "7z\xbc\xaf\x27\x1c not really");
        const QString last = downloads + "/" + chosen.constLast();
        InstallWindow window(maps, *fake, *workspace);
        ReadGate gate;
        gate.hold();
        window.set_lister(gate.lister());
        window.show();
        auto* install = window.findChild<QPushButton*>("Command1");
        for (const QString& name : chosen) {
            fake->expect_open_file(downloads + "/" + name);
            window.install_addon();
        }
        QVERIFY(gate.wait_for_a_held_read());
        // The window answers while the read is held: its events run, and Enter installs nothing.
        int ticks = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        tick.start(5);
        QTest::qWait(100);
        QVERIFY(ticks > 3);
        QTest::keyClick(&window, Qt::Key_Return);
        QCOMPARE(window.reading_archives(), QStringList{last});
        QVERIFY(window.listed_archives().isEmpty());
        QCOMPARE(rows(window.results()), QStringList{" Reading " + last + " ..."});
        QVERIFY(!install->isEnabled());
        QVERIFY(QDir(maps).entryList(QDir::Files | QDir::Hidden).isEmpty());

        gate.let_through();
        QVERIFY(kitvane::test::wait_until([&] { return window.reading_archives().isEmpty(); }));
        QVERIFY(window.reading_archives().isEmpty());
        QVERIFY(install->isEnabled());
        QCOMPARE(window.listed_archives(), listed ? QStringList{last} : QStringList{});
        const QString first = window.results()->item(0)->text();
        if (listed)
            QCOMPARE(first, heading.arg(last));
        else
            QVERIFY2(first.contains(last) && !first.contains("Reading"), qPrintable(first));
        // Nothing of an earlier archive's read shows up afterwards.
        QTest::qWait(50);
        QCOMPARE(window.results()->item(0)->text(), first);
        QVERIFY(!rows(window.results()).join('\n').contains(chosen.size() > 1 ? "good.pak" : "other.pak"));
    }

    // Several files given at once (the command line, a second start, a drop): every file and
    // every archive's files are listed at once, each archive's under its name, and one press of
    // Install Addon installs all that are checked. A damaged archive among them is named in its
    // place and the others install.
    void several_files_are_listed_at_once_data() {
        QTest::addColumn<QStringList>("given");      // files in the downloads
        QTest::addColumn<QStringList>("unchecked");  // rows whose box the user clears
        QTest::addColumn<QStringList>("listed");     // the list before the press ("[x]" checked)
        QTest::addColumn<QStringList>("installed");  // the folder's files after it
        const QString files_in = QStringLiteral(" Files in %1 (the checked ones will be installed):");
        QTest::newRow("three archives")
            << QStringList{"a.7z", "b.tar.gz", "c.zip"} << QStringList{}
            << QStringList{files_in.arg("<down>/a.7z"), "[x] alpha.pak", "[ ] alpha.txt", files_in.arg("<down>/b.tar.gz"),
                           "[x] bravo.pak", files_in.arg("<down>/c.zip"), "[x] charlie.pak", "[x] charlie2.pak"}
            << QStringList{"alpha.pak", "bravo.pak", "charlie.pak", "charlie2.pak"};
        QTest::newRow("archives and a plain file, some unchecked")
            << QStringList{"loose.pak", "a.7z", "c.zip"} << QStringList{" alpha.pak", " charlie2.pak"}
            << QStringList{"[x] To install: <down>/loose.pak", files_in.arg("<down>/a.7z"), "[x] alpha.pak", "[ ] alpha.txt",
                           files_in.arg("<down>/c.zip"), "[x] charlie.pak", "[x] charlie2.pak"}
            << QStringList{"charlie.pak", "loose.pak"};
        QTest::newRow("a damaged archive among them")
            << QStringList{"a.7z", "broken.zip", "b.tar.gz"} << QStringList{}
            << QStringList{files_in.arg("<down>/a.7z"), "[x] alpha.pak", "[ ] alpha.txt", "!<down>/broken.zip",
                           files_in.arg("<down>/b.tar.gz"), "[x] bravo.pak"}
            << QStringList{"alpha.pak", "bravo.pak"};
    }
    void several_files_are_listed_at_once() {
        QFETCH(QStringList, given);
        QFETCH(QStringList, unchecked);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, installed);
        QVERIFY(kitvane::test::make_archive(downloads + "/a.7z", test::MadeFormat::SevenZip,
                                   {{"alpha.pak", "a"}, {"alpha.txt", "about alpha"}}));
        QVERIFY(kitvane::test::make_archive(downloads + "/b.tar.gz", test::MadeFormat::TarGz, {{"bravo.pak", "b"}}));
        QVERIFY(kitvane::test::make_archive(downloads + "/c.zip", test::MadeFormat::Zip,
                                   {{"charlie.pak", "c"}, {"charlie2.pak", "c2"}}));
        TempFolder::write_file(downloads + "/broken.zip", "PK\x03\x04 not really");
        TempFolder::write_file(downloads + "/loose.pak", "loose");
        QStringList paths;
        for (const QString& name : given)
            paths << downloads + "/" + name;

        InstallWindow window(maps, *fake, *workspace);
        window.show();
        window.give_files(paths);
        QVERIFY(kitvane::test::wait_until([&] { return window.reading_archives().isEmpty(); }));
        QStringList shown = rows(window.results());
        for (QString& row : shown)
            row.replace(downloads, "<down>");
        // A damaged archive's line names it (and what is wrong, in the reader's words).
        for (qsizetype i = 0; i < listed.size(); ++i) {
            if (listed[i].startsWith('!')) {
                QVERIFY2(i < shown.size() && shown[i].contains(listed[i].mid(1)), qPrintable(shown.value(i)));
                shown[i] = listed[i];
            }
        }
        QCOMPARE(shown, listed);
        QVERIFY(window.findChild<QPushButton*>("Command1")->isEnabled());
        for (const QString& row : unchecked) {
            QListWidgetItem* item = window.results()->findItems(row, Qt::MatchExactly).value(0);
            QVERIFY2(item, qPrintable(row));
            item->setCheckState(Qt::Unchecked);
        }
        if (!unchecked.isEmpty()) {
            // A file given plainly is checked like the archives' add-ons.
            QListWidgetItem* loose = window.results()->item(0);
            QCOMPARE(loose->checkState(), Qt::Checked);
        }

        window.install_addon();  // one press, no dialog
        QCOMPARE(QDir(maps).entryList(QDir::Files | QDir::Hidden), installed);
        QVERIFY(window.waiting_files().isEmpty());
        const QString results = rows(window.results()).join('\n');
        for (const QString& name : installed)
            QVERIFY2(results.contains(name), qPrintable(results));
        for (const QString& name : given) {
            if (name.contains('.') && name != "loose.pak" && name != "broken.zip")
                QVERIFY2(QFile::exists(downloads + "/" + name), qPrintable(name));  // archives stay
        }
        fake->expect_open_file(std::nullopt);  // the next press asks for a file again
        window.install_addon();
    }

    void a_damaged_archive_is_named_and_installs_nothing() {
        const QString archive = downloads + "/broken.7z";
        TempFolder::write_file(archive, "7z\xbc\xaf\x27\x1c not really");
        InstallWindow window(maps, *fake, *workspace);
        window.give_files({archive});
        QVERIFY(kitvane::test::wait_until([&] { return window.reading_archives().isEmpty(); }));
        QVERIFY(window.listed_archives().isEmpty());
        QVERIFY(window.waiting_files().isEmpty());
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
