// The main window while a copy across disks runs as a job (the disabled folder on a small tmpfs,
// a copy made slow piece by piece): the window answers the other list, the progress shows and
// cancels, the add-on's own buttons wait, a close asks; and Undo/Redo from the Edit menu's keys.
#include "platform/clock.h"
#include "platform/registry.h"
#include "settings/program_files.h"
#include "settings/settings.h"
#include "support/fake_dialogs.h"
#include "support/fake_starter.h"
#include "support/faulty_file_system.h"
#include "support/scoped_env.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"
#include "support/waits.h"
#include "windows/edit_history.h"
#include "windows/job_bar.h"
#include "windows/main_window.h"
#include "windows/widgets/file_list_view.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

using namespace kitvane;
using kitvane::test::TempFolder;

namespace {

constexpr qint64 kMiB = 1 << 20;

// A main window whose disabled folder lies on a tmpfs and whose type folder lies on the disk,
// so that Activate copies. Each piece of a copy takes `piece_delay`.
struct JobWindowWorld {
    // The tmpfs is mounted before the workspace starts its job thread: the disk lives in this
    // test's own mount table, which only threads started after it see.
    explicit JobWindowWorld(bool across_disks) : disk(mount(across_disks, program)) {}
    TempFolder home;
    test::ScopedEnv home_env{"HOME", QFile::encodeName(home.path())};
    test::ScopedEnv data_env{"XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/.local/share"))};
    TempFolder program;
    std::unique_ptr<test::SmallDisk> disk;
    FixedClock clock{QDate(2026, 12, 14)};
    ProgramFiles files{ProgramFolder(program.path()), clock};
    Settings settings;
    test::FakeDialogs dialogs;
    test::FakeStarter starter;
    MemoryRegistry registry;
    test::FaultyFileSystem fs;
    Workspace workspace{settings, files, starter, fs};
    std::unique_ptr<MainWindow> window;
    std::chrono::milliseconds piece_delay{0};
    QString disabled, active;

    static std::unique_ptr<test::SmallDisk> mount(bool across_disks, const TempFolder& in) {
        return across_disks ? std::make_unique<test::SmallDisk>(in.file(QStringLiteral("tmpfs")), 32 * kMiB) : nullptr;
    }

    // False where no tmpfs could be had.
    bool set_up() {
        const bool across_disks = disk != nullptr;
        fs.use_trash = true;
        fs.during_copy = [this](qint64) { std::this_thread::sleep_for(piece_delay); };
        active = program.make_folder(QStringLiteral("active"));
        program.make_folder(QStringLiteral("info"));
        if (across_disks) {
            if (!disk->mounted())
                return false;
            disabled = disk->path() + QStringLiteral("/off");
            QDir().mkpath(disabled);
        } else {
            disabled = program.make_folder(QStringLiteral("off"));
        }
        window = std::make_unique<MainWindow>(settings, workspace, dialogs, starter, registry);
        settings.set(SettingsField::Type1Name, QStringLiteral("Maps"));
        settings.set(SettingsField::Type1Folder, active);
        settings.set(SettingsField::DisabledPath, disabled);
        window->info_folder_field()->setText(program.file(QStringLiteral("info")) + QLatin1Char('/'));
        return true;
    }
    void show() {
        window->apply_options();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    template <class T = QWidget>
    T* control(const char* name) const {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    void click_addon(const char* list_name, const QString& name) const {
        auto* view = control<QAbstractItemView>(list_name);
        const QModelIndexList found =
            view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(name));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(found.constFirst()).center());
    }
};

QByteArray addon_bytes(qint64 size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 13 + i / 65536);
    return bytes;
}

}  // namespace

class MainWindowJobsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<JobWindowWorld> world_;

    // The world across disks, with a slow copy of `big.pak` (8 pieces) ready to activate.
    bool slow_world(const QStringList& active_files = {}) {
        world_ = std::make_unique<JobWindowWorld>(true);
        if (!world_->set_up())
            return false;
        world_->piece_delay = std::chrono::milliseconds(80);
        TempFolder::write_file(world_->disabled + "/big.pak", addon_bytes(8 * kMiB));
        for (const QString& name : active_files)
            TempFolder::write_file(world_->active + "/" + name, name.toUtf8());
        world_->show();
        return true;
    }

    // Picks big.pak and presses Activate Addon: its copy starts.
    void activate_big() const {
        world_->click_addon("UA", "big.pak");
        QTest::mouseClick(world_->control<QPushButton>("ActivateAddon"), Qt::LeftButton);
    }

private Q_SLOTS:
    // What the start did with the moves the last run left cut short, in the status line.
    void theStartSaysOnceWhatBecameOfMovesCutShort_data() {
        QTest::addColumn<QStringList>("finished");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<int>("unreadable");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("none") << QStringList() << QStringList() << 0 << QStringList{QStringLiteral("Welcome")};
        QTest::newRow("one finished") << QStringList{QStringLiteral("a.pak")} << QStringList() << 0
                                      << QStringList{QStringLiteral("Finished a move cut short"), QStringLiteral("a.pak")};
        QTest::newRow("several of each")
            << QStringList{QStringLiteral("a.pak"), QStringLiteral("b.pak"), QStringLiteral("c.pak"), QStringLiteral("d.pak")}
            << QStringList{QStringLiteral("e.pak")} << 2
            << QStringList{QStringLiteral("Finished 4 moves"), QStringLiteral("a.pak, b.pak, c.pak, \u2026"),
                           QStringLiteral("in both folders"), QStringLiteral("e.pak"), QStringLiteral("2 notes")};
    }
    void theStartSaysOnceWhatBecameOfMovesCutShort() {
        QFETCH(QStringList, finished);
        QFETCH(QStringList, kept);
        QFETCH(int, unreadable);
        QFETCH(QStringList, said);
        world_ = std::make_unique<JobWindowWorld>(false);
        QVERIFY(world_->set_up());
        StartUpResult result;
        result.status_text = QStringLiteral(" Welcome");
        result.moves_finished = finished;
        result.moves_left_in_both = kept;
        result.move_notes_unreadable = unreadable;
        world_->window->show_start_up(result);
        const QString status = world_->control<QLabel>("INFOBAR")->text();
        for (const QString& words : said)
            QVERIFY2(status.contains(words), qPrintable(status));
        QCOMPARE(status.contains(QStringLiteral("Welcome")), finished.isEmpty() && kept.isEmpty() && unreadable == 0);
    }

    void cleanup() {
        if (world_)
            QVERIFY2(world_->dialogs.all_answered(), qPrintable(world_->dialogs.unexpected.join(QLatin1Char('\n'))));
        world_.reset();
    }

    void theWindowAnswersTheOtherListWhileACopyRuns() {
        if (!slow_world({"zeta.pak"}))
            QSKIP("needs a tmpfs as the second file system");
        JobWindowWorld& w = *world_;
        activate_big();
        QVERIFY(w.workspace.jobs().busy());
        // The add-on being copied keeps its buttons waiting.
        QVERIFY(!w.control<QPushButton>("ActivateAddon")->isEnabled());
        QVERIFY(!w.control<QPushButton>("DELUNACTIVATEDADDON")->isEnabled());

        w.click_addon("A", "zeta.pak");
        QCOMPARE(w.workspace.info_pane().shown_addon(), QStringLiteral("zeta.pak"));
        QVERIFY(w.workspace.jobs().busy());  // answered while the copy still runs
        QVERIFY(w.control<QPushButton>("Unactivateaddon")->isEnabled());
        // The progress shows once the copy has lasted a moment, and names the add-on.
        auto* bar = w.control<QProgressBar>("JOBPROGRESS");
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() || !w.workspace.jobs().busy(), 5000);
        if (w.workspace.jobs().busy())
            QVERIFY2(bar->text().contains(QStringLiteral("big.pak")), qPrintable(bar->text()));

        QTRY_VERIFY_WITH_TIMEOUT(!w.workspace.jobs().busy(), 10000);
        QVERIFY(!bar->isVisible());
        QVERIFY(QFile::exists(w.active + "/big.pak"));
        // The pane and the highlight stay on what the user picked last.
        QCOMPARE(w.workspace.info_pane().shown_addon(), QStringLiteral("zeta.pak"));
        QCOMPARE(w.workspace.selected_name(Side::Active), QStringLiteral("zeta.pak"));
        QVERIFY(w.control<QPushButton>("ActivateAddon")->isEnabled());
    }

    void cancelAndEscapeLeaveTheAddOnWhereItWas_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel button") << false;
        QTest::newRow("Escape") << true;
    }
    void cancelAndEscapeLeaveTheAddOnWhereItWas() {
        QFETCH(bool, escape);
        if (!slow_world())
            QSKIP("needs a tmpfs as the second file system");
        JobWindowWorld& w = *world_;
        const QByteArray bytes = TempFolder::read_file(w.disabled + "/big.pak");
        activate_big();
        auto* cancel = w.control<QPushButton>("JOBCANCEL");
        QTRY_VERIFY_WITH_TIMEOUT(cancel->isVisible(), 5000);
        if (escape)
            QTest::keyClick(w.window.get(), Qt::Key_Escape);
        else
            QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w.workspace.jobs().busy(), 10000);

        QCOMPARE(TempFolder::read_file(w.disabled + "/big.pak"), bytes);
        QCOMPARE(QDir(w.active).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(w.control<QLabel>("INFOBAR")->text().contains(QStringLiteral("cancelled")));
        QVERIFY(!w.control<QAction>("UNDO")->isEnabled());  // nothing was done
    }

    void closingDuringACopyAsks_data() {
        QTest::addColumn<bool>("wait");
        QTest::newRow("wait for it") << true;
        QTest::newRow("cancel it") << false;
    }
    void closingDuringACopyAsks() {
        QFETCH(bool, wait);
        if (!slow_world())
            QSKIP("needs a tmpfs as the second file system");
        JobWindowWorld& w = *world_;
        const QByteArray bytes = TempFolder::read_file(w.disabled + "/big.pak");
        activate_big();
        w.dialogs.expect_yes_no(wait);

        QVERIFY(!w.window->close());  // not yet
        QVERIFY(w.window->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!w.window->isVisible(), 10000);

        QVERIFY(!w.workspace.jobs().busy());
        QCOMPARE(TempFolder::read_file((wait ? w.active : w.disabled) + "/big.pak"), bytes);
        QVERIFY(!QFile::exists((wait ? w.disabled : w.active) + "/big.pak"));
    }

    // A copy across disks over a file of that name, taken back and done again as jobs: once each
    // is done, the status line names the file replaced and what Undo and Redo did.
    void aCopyOverAFileOfThatNameSaysSoAndSoDoUndoAndRedo() {
        if (!slow_world({"big.pak"}))
            QSKIP("needs a tmpfs as the second file system");
        JobWindowWorld& w = *world_;
        auto* status = w.control<QLabel>("INFOBAR");
        const QString replaced = QStringLiteral("big.pak replaced, the old one is in the trash: Ctrl+Z brings it back");
        activate_big();
        QVERIFY(test::jobs_done(w.workspace.jobs()));
        QCOMPARE(status->text(), QStringLiteral(" 1 add-on activated; ") + replaced);
        QCOMPARE(TempFolder::read_file(w.home.path() + "/.local/share/Trash/files/big.pak"), QByteArray("big.pak"));

        w.window->history()->undo();
        QVERIFY(test::jobs_done(w.workspace.jobs()));
        QCOMPARE(status->text(), QStringLiteral(" Undone: big.pak activated; the old big.pak is back from the trash"));
        QCOMPARE(TempFolder::read_file(w.active + "/big.pak"), QByteArray("big.pak"));

        w.window->history()->redo();
        QVERIFY(test::jobs_done(w.workspace.jobs()));
        QCOMPARE(status->text(), QStringLiteral(" Redone: big.pak activated; ") + replaced);
    }

    // Ctrl+Z and Ctrl+Shift+Z in the window, on one disk: an Activate and a delete.
    void undoAndRedoFromTheKeys() {
        world_ = std::make_unique<JobWindowWorld>(false);
        QVERIFY(world_->set_up());
        JobWindowWorld& w = *world_;
        TempFolder::write_file(w.disabled + "/a.pak", "A");
        TempFolder::write_file(w.active + "/c.pak", "C");
        w.show();
        QAction* undo = w.control<QAction>("UNDO");
        QAction* redo = w.control<QAction>("REDO");
        QVERIFY(!undo->isEnabled());

        w.click_addon("UA", "a.pak");
        QTest::mouseClick(w.control<QPushButton>("ActivateAddon"), Qt::LeftButton);
        QVERIFY(QFile::exists(w.active + "/a.pak"));
        QCOMPARE(undo->text(), QStringLiteral("Undo Activate a.pak"));
        QTest::keyClick(w.window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(TempFolder::read_file(w.disabled + "/a.pak"), QByteArray("A"));
        QVERIFY(!QFile::exists(w.active + "/a.pak"));
        QCOMPARE(w.workspace.selected_name(Side::Disabled), QStringLiteral("a.pak"));
        QCOMPARE(w.workspace.info_pane().shown_addon(), QStringLiteral("a.pak"));
        QCOMPARE(redo->text(), QStringLiteral("Redo Activate a.pak"));
        QTest::keyClick(w.window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(QFile::exists(w.active + "/a.pak"));

        w.click_addon("A", "c.pak");
        w.dialogs.expect_yes_no(false);
        QTest::mouseClick(w.control<QPushButton>("DELACTIATEDADDON"), Qt::LeftButton);
        QVERIFY(!QFile::exists(w.active + "/c.pak"));
        QCOMPARE(undo->text(), QStringLiteral("Undo Delete c.pak"));
        QTest::keyClick(w.window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(TempFolder::read_file(w.active + "/c.pak"), QByteArray("C"));

        // A name taken again meanwhile: the undo says so and changes nothing.
        TempFolder::write_file(w.active + "/a.pak.tmp", "");  // an unrelated file: no effect
        TempFolder::write_file(w.disabled + "/a.pak", "another");
        w.dialogs.expect_error();
        QTest::keyClick(w.window.get(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(w.dialogs.shown.constLast().text.contains(QStringLiteral("is there again")));
        QCOMPARE(TempFolder::read_file(w.disabled + "/a.pak"), QByteArray("another"));
        QVERIFY(QFile::exists(w.active + "/a.pak"));
        QCOMPARE(undo->text(), QStringLiteral("Undo Activate a.pak"));  // still there to try again
    }
};

QTEST_MAIN(MainWindowJobsTest)
#include "main_window_jobs_test.moc"
