// A download another program is still writing, moved across two disks (two small tmpfs) by
// each of the four ways a file leaves its folder: Activate, a batch, a drag and an install. A
// real writer process appends to it while the move runs, started at several moments; whatever
// the moment, every byte the writer wrote is whole in one file, no copy is left behind, and a
// writer that keeps the file open sees it stay where it is, with the outcome saying why.
// Where no lease can be had, a file written to moments ago is copied and kept where it is.
#include "addons/move_file.h"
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
#include "support/writer_process.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

namespace kitvane {
namespace {

using namespace std::chrono_literals;
using test::TempFolder;
using test::WriterProcess;

constexpr qint64 kKiB = 1 << 10;
constexpr qint64 kMiB = 1 << 20;

QStringList entries(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

std::optional<QByteArray> contents(const QString& path) {
    if (!QFile::exists(path))
        return std::nullopt;
    return TempFolder::read_file(path);
}

// Dates the file at `path` as last written `from_now` from now (negative: ago).
void set_written(const QString& path, std::chrono::seconds from_now) {
    const auto when = std::chrono::system_clock::now() + from_now;
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
    const struct timespec time {
        time_t(since / 1000000000), long(since % 1000000000)
    };
    const struct timespec times[2] = {time, time};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// The disabled add-ons and the downloads on one tmpfs, the type's folder on another.
struct TwoTmpfs {
    TwoTmpfs() : one(dir.file("one"), 96 * kMiB), two(dir.file("two"), 96 * kMiB) {
        if (!one.mounted() || !two.mounted()) {
            skip_reason = "needs two tmpfs: " + (one.mounted() ? two : one).reason().toStdString();
            return;
        }
        disabled_folder = one.path() + "/off";
        downloads = one.path() + "/downloads";
        QDir().mkpath(disabled_folder);
        QDir().mkpath(downloads);
        active_folder = two.path() + "/maps";
        QDir().mkpath(active_folder);
    }
    TempFolder home;
    test::ScopedEnv home_env{"HOME", QFile::encodeName(home.path())};
    test::ScopedEnv data_env{"XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/.local/share"))};
    TempFolder dir;  // before the disks, so that they are unmounted before their folder goes
    test::SmallDisk one;
    test::SmallDisk two;
    std::string skip_reason;
    QString disabled_folder, downloads, active_folder;
};

// Drag: a name dragged from one list onto the other; Drop: a file dropped from outside.
enum class Way { Activate, Batch, Drag, Install, Drop };

struct WriterCase {
    std::string name;
    Way way;
    WriterProcess::Kind writer;
    int lease_refused;  // 0: leases as the system gives them; else no lease, for this reason
};

class WrittenDuringTheMoveTest : public ::testing::TestWithParam<WriterCase> {};

TEST_P(WrittenDuringTheMoveTest, EveryByteTheWriterWroteIsWholeInOneFile) {
    const WriterCase& c = GetParam();
    // The moment the move starts, counted from the writer's start: before its first piece,
    // between pieces, towards its end.
    for (const auto delay : {0ms, 130ms, 330ms}) {
        SCOPED_TRACE(testing::Message() << "move started " << delay.count() << " ms into the writing");
        TwoTmpfs disks;
        if (!disks.skip_reason.empty())
            GTEST_SKIP() << disks.skip_reason;
        FixedClock clock{QDate(2026, 12, 14)};
        ProgramFiles files{ProgramFolder(disks.dir.path()), clock};
        Settings settings;
        settings.set_from({"/g/game", disks.disabled_folder, "Quake", "Maps", disks.active_folder, "", "", "", "", "", ""});
        test::FakeStarter starter;
        test::FaultyFileSystem fs;
        fs.use_trash = true;
        fs.lease_refused = c.lease_refused;
        const bool keeps_it_open = c.writer == WriterProcess::Kind::KeepsItOpen;
        // A writer that opens the file for each piece: a copy as slow as one onto a real disk,
        // so that the writer comes during it. One that keeps it open writes rarely: a quick
        // copy ends between two of its pieces.
        if (!keeps_it_open)
            fs.during_copy = [](qint64) { std::this_thread::sleep_for(15ms); };
        Workspace workspace{settings, files, starter, fs};
        workspace.show_type(1);
        std::vector<Outcome> finished;
        std::vector<InstallResult> installed;
        QObject::connect(&workspace, &Workspace::job_finished,
                         [&](const Outcome& outcome, Side, Workspace::Origin) { finished.push_back(outcome); });
        QObject::connect(&workspace, &Workspace::install_finished, [&](const InstallResult& result) { installed.push_back(result); });

        const bool installs = c.way == Way::Install || c.way == Way::Drop;
        const QString from_folder = installs ? disks.downloads : disks.disabled_folder;
        const QString source = from_folder + "/growing.pak";
        const QString target = disks.active_folder + "/growing.pak";
        const QByteArray start(4 * kMiB, 'S');
        const QByteArray quiet(kMiB, 'q');
        TempFolder::write_file(source, start);
        TempFolder::write_file(disks.disabled_folder + "/quiet.pak", quiet);
        set_written(disks.disabled_folder + "/quiet.pak", -3600s);  // long done
        workspace.list(Side::Disabled).refresh();

        WriterProcess writer(source, c.writer, keeps_it_open ? 4 : 12, 256 * kKiB, keeps_it_open ? 150ms : 40ms);
        ASSERT_TRUE(writer.started());
        std::this_thread::sleep_for(delay);
        switch (c.way) {
        case Way::Activate:
            ASSERT_TRUE(select_name(workspace.selection(Side::Disabled), "growing.pak"));
            EXPECT_EQ(workspace.move(Side::Disabled).kind, Outcome::Kind::Started);
            break;
        case Way::Batch:
            EXPECT_EQ(workspace.move_names(Side::Disabled, {"growing.pak", "quiet.pak"}).kind, Outcome::Kind::Started);
            break;
        case Way::Drag:
            EXPECT_EQ(workspace.move_dragged(Side::Active, disks.disabled_folder, "growing.pak").kind, Outcome::Kind::Started);
            break;
        case Way::Install:
            EXPECT_TRUE(workspace.install(source, disks.active_folder).started);
            break;
        case Way::Drop:
            EXPECT_TRUE(workspace.install_dropped(Side::Active, {QUrl::fromLocalFile(source)}, {}).problems.empty());
            break;
        }
        ASSERT_TRUE(test::jobs_done(workspace.jobs()));
        const std::optional<int> written = writer.wait();
        ASSERT_TRUE(written.has_value()) << "the writer hung";
        const QByteArray expected = start + writer.pieces(*written);

        // Whole in one file: the writer's file where it was, or (a writer that found its file
        // gone between two pieces and stopped) the moved file.
        const std::optional<QByteArray> at_source = contents(source);
        const std::optional<QByteArray> at_target = contents(target);
        EXPECT_TRUE(at_source == expected || at_target == expected)
            << "the writer wrote " << expected.size() << " bytes; the source holds "
            << (at_source ? at_source->size() : -1) << ", the target " << (at_target ? at_target->size() : -1);
        // No copy cut short is left anywhere.
        for (const QString& name : entries(disks.active_folder))
            EXPECT_TRUE(name == "growing.pak" || name == "quiet.pak") << name.toStdString();
        if (c.way == Way::Batch) {
            EXPECT_EQ(contents(disks.active_folder + "/quiet.pak"), quiet);
            EXPECT_FALSE(QFile::exists(disks.disabled_folder + "/quiet.pak"));
        }

        // A file its writer keeps open never leaves its folder, and the outcome says why.
        if (c.writer != WriterProcess::Kind::KeepsItOpen)
            continue;
        EXPECT_EQ(at_source, expected);
        MoveResult::Stop stop = MoveResult::Stop::None;
        QString message;
        if (installs) {
            ASSERT_EQ(installed.size(), 1u);
            stop = installed.front().stop;
            message = installed.front().status.message();
        } else {
            ASSERT_EQ(finished.size(), 1u);
            const Outcome& outcome = finished.front();
            message = c.way == Way::Batch ? (outcome.failures.empty() ? QString() : outcome.failures.front().status.message())
                                          : outcome.status.message();
            if (c.way == Way::Batch) {
                EXPECT_EQ(outcome.failures.size(), 1u);
            }
        }
        if (c.lease_refused == 0) {
            EXPECT_FALSE(at_target.has_value()) << "a file being written was copied";
            EXPECT_TRUE(message.contains("it is still being written")) << message.toStdString();
            if (installs) {
                EXPECT_EQ(stop, MoveResult::Stop::StillBeingWritten);
            }
        } else {
            EXPECT_TRUE(message.contains("it is still being written") || message.contains("may still be being written"))
                << message.toStdString();
            if (installs) {
                EXPECT_TRUE(stop == MoveResult::Stop::StillBeingWritten || stop == MoveResult::Stop::OriginalKept);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, WrittenDuringTheMoveTest,
    ::testing::Values(
        WriterCase{"ActivateWhileKeptOpen", Way::Activate, WriterProcess::Kind::KeepsItOpen, 0},
        WriterCase{"BatchWhileKeptOpen", Way::Batch, WriterProcess::Kind::KeepsItOpen, 0},
        WriterCase{"DragWhileKeptOpen", Way::Drag, WriterProcess::Kind::KeepsItOpen, 0},
        WriterCase{"InstallWhileKeptOpen", Way::Install, WriterProcess::Kind::KeepsItOpen, 0},
        WriterCase{"DropWhileKeptOpen", Way::Drop, WriterProcess::Kind::KeepsItOpen, 0},
        WriterCase{"ActivateWhileOpenedForEachPiece", Way::Activate, WriterProcess::Kind::OpensEachTime, 0},
        WriterCase{"BatchWhileOpenedForEachPiece", Way::Batch, WriterProcess::Kind::OpensEachTime, 0},
        WriterCase{"DragWhileOpenedForEachPiece", Way::Drag, WriterProcess::Kind::OpensEachTime, 0},
        WriterCase{"InstallWhileOpenedForEachPiece", Way::Install, WriterProcess::Kind::OpensEachTime, 0},
        WriterCase{"DropWhileOpenedForEachPiece", Way::Drop, WriterProcess::Kind::OpensEachTime, 0},
        // A file system without leases.
        WriterCase{"ActivateWithoutLeases", Way::Activate, WriterProcess::Kind::KeepsItOpen, EINVAL},
        WriterCase{"BatchWithoutLeases", Way::Batch, WriterProcess::Kind::KeepsItOpen, EINVAL},
        WriterCase{"DragWithoutLeases", Way::Drag, WriterProcess::Kind::KeepsItOpen, EINVAL},
        // Another user's file.
        WriterCase{"InstallOfAnotherUsersFile", Way::Install, WriterProcess::Kind::KeepsItOpen, EACCES}),
    test::CaseName());

// No writer at the time of the move: where no lease can be had, the time the file was last
// written tells whether it may still be being written.
struct NoLeaseCase {
    std::string name;
    int lease_refused;             // 0: a lease is had
    std::chrono::seconds written;  // when the file was last written, from now (negative: ago)
    bool original_kept;
};

class WithoutALeaseTest : public ::testing::TestWithParam<NoLeaseCase> {};

TEST_P(WithoutALeaseTest, AFileWrittenMomentsAgoIsCopiedAndKept) {
    const NoLeaseCase& c = GetParam();
    TwoTmpfs disks;
    if (!disks.skip_reason.empty())
        GTEST_SKIP() << disks.skip_reason;
    const QString source = disks.disabled_folder + "/fresh.pak";
    const QString target = disks.active_folder + "/fresh.pak";
    const QByteArray bytes(3 * kMiB, 'f');
    TempFolder::write_file(source, bytes);
    set_written(source, c.written);
    test::FaultyFileSystem fs;
    fs.lease_refused = c.lease_refused;

    const MoveResult result = move_file(source, target, fs);

    EXPECT_EQ(contents(target), bytes);
    EXPECT_TRUE(result.placed);
    if (c.original_kept) {
        EXPECT_EQ(result.stop, MoveResult::Stop::OriginalKept);
        EXPECT_EQ(result.status.message(),
                  QString("Copied %1 to %2, but kept %1 where it was: it was written to moments ago and may still be being "
                          "written. The file is now in both folders.")
                      .arg(source, target));
        EXPECT_FALSE(result.source_removed);
        EXPECT_EQ(contents(source), bytes);
    } else {
        EXPECT_TRUE(result.status) << result.status.message().toStdString();
        EXPECT_EQ(result.stop, MoveResult::Stop::None);
        EXPECT_TRUE(result.source_removed);
        EXPECT_FALSE(QFile::exists(source));
    }
    EXPECT_EQ(entries(disks.active_folder), QStringList{"fresh.pak"});
}

INSTANTIATE_TEST_SUITE_P(
    Times, WithoutALeaseTest,
    ::testing::Values(NoLeaseCase{"NoLeasesWrittenJustNow", EINVAL, 0s, true},
                      NoLeaseCase{"AnotherUsersFileWrittenJustNow", EACCES, -2s, true},
                      NoLeaseCase{"NoLeasesWrittenAnHourAgo", EINVAL, -3600s, false},
                      NoLeaseCase{"NoLeasesDatedAnHourAhead", EINVAL, 3600s, false},
                      NoLeaseCase{"LeasedWrittenJustNow", 0, 0s, false}),
    test::CaseName());

}  // namespace
}  // namespace kitvane
