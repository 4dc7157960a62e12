// Moves and installs across two file systems (a small tmpfs and the disk of the temporary
// folders), which copy their file as a job: cancelled at any point, the source is whole in its
// folder and no copy is left; done, they are taken back (as a job too) and done again.
#include "addons/workspace.h"
#include "platform/clock.h"
#include "support/case_name.h"
#include "support/fake_starter.h"
#include "support/faulty_file_system.h"
#include "support/print_qt.h"
#include "support/scoped_env.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"
#include "support/waits.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>

namespace kitvane {
namespace {

using test::TempFolder;

constexpr qint64 kMiB = 1 << 20;

QByteArray addon_bytes(qint64 size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + i / 65536);
    return bytes;
}

// Everything in a folder, hidden files too.
QStringList entries(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// The disabled add-ons and the downloads on a tmpfs, the type's folder on the disk.
class JobWorld {
public:
    JobWorld() : disk_(dir.file("tmpfs"), 64 * kMiB) {
        if (!disk_.mounted()) {
            skip_reason = "needs a tmpfs as the second file system: " + disk_.reason().toStdString();
            return;
        }
        disabled_folder = disk_.path() + "/off";
        source_folder = disk_.path() + "/downloads";
        QDir().mkpath(disabled_folder);
        QDir().mkpath(source_folder);
        active_folder = dir.make_folder("maps");
        fs.use_trash = true;
        settings.set_from({"/g/game", disabled_folder, "Quake", "Maps", active_folder, "", "", "", "", "", ""});
        workspace.show_type(1);
        QObject::connect(&workspace, &Workspace::step_done,
                         [this](const std::shared_ptr<Step>& step) { steps.push_back(step); });
        QObject::connect(&workspace, &Workspace::job_finished,
                         [this](const Outcome& outcome, Side, Workspace::Origin) { finished.push_back(outcome); });
        QObject::connect(&workspace, &Workspace::install_finished,
                         [this](const InstallResult& result) { installed.push_back(result); });
    }

    TempFolder home;
    test::ScopedEnv home_env{"HOME", QFile::encodeName(home.path())};
    test::ScopedEnv data_env{"XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/.local/share"))};
    TempFolder dir;  // before the disk, so that the disk is unmounted before its folder goes

private:
    test::SmallDisk disk_;

public:
    std::string skip_reason;
    QString disabled_folder, active_folder, source_folder;
    FixedClock clock{QDate(2026, 12, 14)};
    ProgramFiles files{ProgramFolder(dir.path()), clock};
    Settings settings;
    test::FakeStarter starter;
    test::FaultyFileSystem fs;
    Workspace workspace{settings, files, starter, fs};
    std::vector<std::shared_ptr<Step>> steps;
    std::vector<Outcome> finished;
    std::vector<InstallResult> installed;
};

struct CancelCase {
    std::string name;
    bool install;       // else Activate
    qint64 cancel_at;   // bytes copied when Cancel is pressed
};

class CancelTest : public ::testing::TestWithParam<CancelCase> {};

// Cancel at a point of the copy: the first piece, the middle, the last piece (all bytes are in
// the copy, which is still removed).
TEST_P(CancelTest, LeavesTheSourceWholeAndNoCopy) {
    const CancelCase& c = GetParam();
    JobWorld world;
    if (!world.skip_reason.empty())
        GTEST_SKIP() << world.skip_reason;
    const QByteArray bytes = addon_bytes(6 * kMiB);
    const QString folder = c.install ? world.source_folder : world.disabled_folder;
    TempFolder::write_file(folder + "/big.pak", bytes);
    world.workspace.list(Side::Disabled).refresh();
    const QStringList target_before = entries(world.active_folder);
    world.fs.during_copy = [&](qint64 copied) {
        if (copied >= c.cancel_at)
            world.workspace.jobs().cancel();
    };

    if (c.install) {
        const InstallResult started = world.workspace.install(folder + "/big.pak", world.active_folder);
        EXPECT_TRUE(started.started);
    } else {
        ASSERT_TRUE(select_name(world.workspace.selection(Side::Disabled), "big.pak"));
        EXPECT_EQ(world.workspace.move(Side::Disabled).kind, Outcome::Kind::Started);
        EXPECT_TRUE(world.workspace.busy(Side::Disabled, "big.pak"));
    }
    ASSERT_TRUE(test::jobs_done(world.workspace.jobs()));

    if (c.install) {
        ASSERT_EQ(world.installed.size(), 1u);
        EXPECT_EQ(world.installed.front().stop, MoveResult::Stop::Cancelled);
    } else {
        ASSERT_EQ(world.finished.size(), 1u);
        EXPECT_EQ(world.finished.front().kind, Outcome::Kind::Cancelled);
        EXPECT_EQ(world.workspace.list(Side::Disabled).names(), QStringList{"big.pak"});
        EXPECT_TRUE(world.workspace.list(Side::Active).names().isEmpty());
    }
    EXPECT_EQ(TempFolder::read_file(folder + "/big.pak"), bytes);
    EXPECT_EQ(entries(world.active_folder), target_before);
    EXPECT_TRUE(world.steps.empty());
    EXPECT_FALSE(world.workspace.jobs().busy());
}

INSTANTIATE_TEST_SUITE_P(Points, CancelTest,
                         ::testing::Values(CancelCase{"ActivateFirstPiece", false, 1},
                                           CancelCase{"ActivateMiddle", false, 3 * kMiB},
                                           CancelCase{"ActivateLastPiece", false, 6 * kMiB},
                                           CancelCase{"InstallFirstPiece", true, 1},
                                           CancelCase{"InstallMiddle", true, 3 * kMiB},
                                           CancelCase{"InstallLastPiece", true, 6 * kMiB}),
                         test::CaseName());

TEST(JobsTest, AnActivateAcrossDisksIsTakenBackAndDoneAgainAsJobs) {
    JobWorld world;
    if (!world.skip_reason.empty())
        GTEST_SKIP() << world.skip_reason;
    const QByteArray bytes = addon_bytes(3 * kMiB);
    TempFolder::write_file(world.disabled_folder + "/big.pak", bytes);
    world.workspace.list(Side::Disabled).refresh();
    QSignalSpy busy(&world.workspace.jobs(), &JobRunner::busy_changed);

    ASSERT_TRUE(select_name(world.workspace.selection(Side::Disabled), "big.pak"));
    ASSERT_EQ(world.workspace.move(Side::Disabled).kind, Outcome::Kind::Started);
    // The lists change when the job is done, not before.
    EXPECT_EQ(world.workspace.list(Side::Disabled).names(), QStringList{"big.pak"});
    ASSERT_TRUE(test::jobs_done(world.workspace.jobs()));
    ASSERT_EQ(world.finished.size(), 1u);
    EXPECT_TRUE(world.finished.back().ok());
    EXPECT_EQ(world.workspace.list(Side::Active).names(), QStringList{"big.pak"});
    EXPECT_EQ(TempFolder::read_file(world.active_folder + "/big.pak"), bytes);
    ASSERT_EQ(world.steps.size(), 1u);
    EXPECT_EQ(busy.size(), 2);  // busy, then idle

    ASSERT_EQ(world.steps.front()->take_back().kind, Outcome::Kind::Started);
    ASSERT_TRUE(test::jobs_done(world.workspace.jobs()));
    ASSERT_EQ(world.finished.size(), 2u);
    EXPECT_TRUE(world.finished.back().ok()) << world.finished.back().status.message().toStdString();
    EXPECT_EQ(TempFolder::read_file(world.disabled_folder + "/big.pak"), bytes);
    EXPECT_FALSE(QFile::exists(world.active_folder + "/big.pak"));
    EXPECT_EQ(world.workspace.selected_name(Side::Disabled), "big.pak");
    EXPECT_EQ(world.workspace.info_pane().shown_addon(), "big.pak");

    ASSERT_EQ(world.steps.front()->do_again().kind, Outcome::Kind::Started);
    ASSERT_TRUE(test::jobs_done(world.workspace.jobs()));
    EXPECT_EQ(TempFolder::read_file(world.active_folder + "/big.pak"), bytes);
    EXPECT_EQ(entries(world.disabled_folder), QStringList{});
    EXPECT_EQ(world.steps.size(), 1u);  // taking back and doing again makes no new step
}

TEST(JobsTest, AnAddOnBeingCopiedIsNotDeletedOrMovedAgain) {
    JobWorld world;
    if (!world.skip_reason.empty())
        GTEST_SKIP() << world.skip_reason;
    TempFolder::write_file(world.disabled_folder + "/big.pak", addon_bytes(2 * kMiB));
    world.workspace.list(Side::Disabled).refresh();
    ASSERT_TRUE(select_name(world.workspace.selection(Side::Disabled), "big.pak"));
    ASSERT_EQ(world.workspace.move(Side::Disabled).kind, Outcome::Kind::Started);

    // Until the job is handed back to this thread, its add-on is busy, whether or not its copy
    // is done.
    const Outcome deleted = world.workspace.delete_addon(Side::Disabled, false);
    const Outcome moved = world.workspace.move(Side::Disabled);

    EXPECT_EQ(deleted.kind, Outcome::Kind::Busy);
    EXPECT_EQ(moved.kind, Outcome::Kind::Busy);
    ASSERT_TRUE(test::jobs_done(world.workspace.jobs()));
    EXPECT_TRUE(QFile::exists(world.active_folder + "/big.pak"));
    EXPECT_FALSE(world.workspace.busy(Side::Active, "big.pak"));
}

}  // namespace
}  // namespace kitvane
