// Moves and installs while another program is at work on the same files, on real folders on two
// file systems (a small tmpfs and the disk of the temporary folders): a source still being
// written is never moved cut short, and a file that appears at the target's name during the
// move is never overwritten. The other program's steps come at fixed points of the move (after
// the first piece of the copy, before a chosen step), so every run is the same.
#include "addons/install.h"
#include "addons/move_file.h"
#include "support/case_name.h"
#include "support/faulty_file_system.h"
#include "support/print_qt.h"
#include "support/scoped_env.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <unistd.h>

namespace kitvane {
namespace {

using test::FaultyFileSystem;
using test::TempFolder;
using Step = FaultyFileSystem::Step;

// Three pieces of a copy (copy_file copies a megabyte at a time).
QByteArray addon_bytes() {
    QByteArray bytes(3 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 31 + i / 4096);
    return bytes;
}
const QByteArray kAddon = addon_bytes();
const QByteArray kMore = "the rest of the download";
const QByteArray kAppeared = "a file another program put there";

void append(const QString& path, const QByteArray& bytes) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), std::size_t(bytes.size())), bytes.size());
    ::close(fd);
}

// Everything in a folder, hidden files too.
QStringList entries(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

enum class Disk { Tmpfs, Disk };

// A folder for the source and one for the target, each on the disk or on a small tmpfs.
class TwoDisks {
public:
    TwoDisks(Disk source_on, Disk target_on) {
        if (source_on == Disk::Tmpfs || target_on == Disk::Tmpfs) {
            disk_.emplace(dir.file("tmpfs"), 32LL << 20);
            if (!disk_->mounted())
                skip_reason = "needs a tmpfs as the second file system: " + disk_->reason().toStdString();
            else
                QDir().mkpath(disk_->path() + "/folder");
        }
        source_folder = folder(source_on, "from");
        target_folder = folder(target_on, "to");
    }

    TempFolder dir;  // before the disk, so that the disk is unmounted before its folder goes
    std::string skip_reason;
    QString source_folder, target_folder;

private:
    QString folder(Disk on, const QString& name) {
        if (on == Disk::Disk || !disk_ || !disk_->mounted())
            return dir.make_folder(name);
        QDir().mkpath(disk_->path() + "/folder/" + name);
        return disk_->path() + "/folder/" + name;
    }
    std::optional<test::SmallDisk> disk_;
};

// What another program does while the file is moved.
enum class Writer {
    AppendsDuringTheCopy,     // a download still growing
    ReplacesDuringTheCopy,    // a download finished under a temporary name and renamed into place
    AppendsAfterTheCopy,      // a download that grows again just before the source would go
};

struct StillWrittenCase {
    std::string name;
    Disk source_on;
    Disk target_on;
    bool install;  // else a move
    Writer writer;
    std::vector<std::pair<Step, int>> renames_fail;  // steps made to fail with EXDEV: one disk taken for two
};

class StillBeingWrittenTest : public ::testing::TestWithParam<StillWrittenCase> {};

TEST_P(StillBeingWrittenTest, TheSourceIsKeptWholeAndNoCopyIsLeft) {
    const StillWrittenCase& c = GetParam();
    TwoDisks disks(c.source_on, c.target_on);
    if (!disks.skip_reason.empty())
        GTEST_SKIP() << disks.skip_reason;
    const QString source = disks.source_folder + "/map.pak";
    const QString target = disks.target_folder + "/map.pak";
    TempFolder::write_file(source, kAddon);
    QByteArray expected = kAddon + kMore;

    FaultyFileSystem fs;
    for (const auto& [step, call] : c.renames_fail)
        fs.fail(step, call, EXDEV);
    // The look at the source after its copy, as on a file system without leases: the writer here
    // is this very process, whose opening of the file would wait for the move's own lease.
    // (Writers in other processes, with the lease, are in still_written_test.cpp.)
    fs.lease_refused = EINVAL;
    bool written = false;
    const auto write_once = [&] {
        if (written)
            return;
        written = true;
        if (c.writer == Writer::ReplacesDuringTheCopy) {
            TempFolder::write_file(source + ".part", kMore);
            ASSERT_EQ(::rename(QFile::encodeName(source + ".part").constData(), QFile::encodeName(source).constData()), 0);
        } else {
            append(source, kMore);
        }
    };
    if (c.writer == Writer::ReplacesDuringTheCopy)
        expected = kMore;
    if (c.writer == Writer::AppendsAfterTheCopy) {
        fs.before_step = [&](Step step) {
            if (step == Step::SyncFolder)
                write_once();
        };
    } else {
        fs.during_copy = [&](qint64) { write_once(); };
    }

    MoveResult result;
    if (c.install) {
        const InstallResult installed = install(source, "map.pak", disks.target_folder, fs);
        result.status = installed.status;
        result.placed = installed.placed;
        result.source_removed = installed.source_removed;
        result.stop = installed.stop;
    } else {
        result = move_file(source, target, fs);
    }

    ASSERT_TRUE(written) << "the other program never came to write";
    EXPECT_EQ(result.stop, MoveResult::Stop::StillBeingWritten);
    EXPECT_EQ(result.status.message(),
              QString("Cannot move %1 to %2: it is still being written; try again once it is complete.").arg(source, target));
    EXPECT_FALSE(result.placed);
    EXPECT_FALSE(result.source_removed);
    EXPECT_TRUE(TempFolder::read_file(source) == expected) << "the source is not whole";
    EXPECT_EQ(entries(disks.target_folder), QStringList());
    EXPECT_EQ(entries(disks.source_folder), QStringList{"map.pak"});
}

INSTANTIATE_TEST_SUITE_P(
    Writers, StillBeingWrittenTest,
    ::testing::Values(
        StillWrittenCase{"GrowsDuringAMoveOffTheTmpfs", Disk::Tmpfs, Disk::Disk, false, Writer::AppendsDuringTheCopy, {}},
        StillWrittenCase{"GrowsDuringAMoveOntoTheTmpfs", Disk::Disk, Disk::Tmpfs, false, Writer::AppendsDuringTheCopy, {}},
        StillWrittenCase{"GrowsDuringAnInstallOntoTheTmpfs", Disk::Disk, Disk::Tmpfs, true, Writer::AppendsDuringTheCopy, {}},
        StillWrittenCase{"GrowsDuringAnInstallOffTheTmpfs", Disk::Tmpfs, Disk::Disk, true, Writer::AppendsDuringTheCopy, {}},
        StillWrittenCase{"ReplacedDuringAMove", Disk::Tmpfs, Disk::Disk, false, Writer::ReplacesDuringTheCopy, {}},
        StillWrittenCase{"GrowsAfterTheCopyIsInPlace", Disk::Tmpfs, Disk::Disk, false, Writer::AppendsAfterTheCopy, {}},
        StillWrittenCase{"GrowsAfterTheCopyOfAnInstall", Disk::Disk, Disk::Tmpfs, true, Writer::AppendsAfterTheCopy, {}},
        // The same where a rename between the folders fails as across disks (a bind mount).
        StillWrittenCase{"GrowsDuringACopyOnOneDisk", Disk::Disk, Disk::Disk, false, Writer::AppendsDuringTheCopy,
                         {{Step::Rename, 1}}},
        StillWrittenCase{"GrowsDuringAnInstallCopiedOnOneDisk", Disk::Disk, Disk::Disk, true, Writer::AppendsDuringTheCopy,
                         {{Step::Rename, 1}}}),
    test::CaseName());

// A file that appears at the target's name while the add-on is moved: it goes into the trash
// as a file that stood there before does, or, where the trash will not take it, the move stops
// and both are kept. Nothing is ever written over.
enum class Appears {
    DuringTheCopy,      // across disks, while the copy runs
    BeforeTheRename,    // on one disk, between the look at the target and the rename
    BeforeEveryRename,  // again and again
    StoodThereBefore,   // an old add-on of that name, there before the move began
};

struct AppearsCase {
    std::string name;
    Disk source_on;
    Disk target_on;
    bool install;
    Appears appears;
    int trash_refuses;  // the error of the trash, or 0 when it takes the file
    MoveResult::Stop stop;
    QString message;    // "" for success; "<s>" and "<t>" stand for the source and the target
};

class NameAppearsTest : public ::testing::TestWithParam<AppearsCase> {};

TEST_P(NameAppearsTest, NoFileIsWrittenOver) {
    const AppearsCase& c = GetParam();
    TwoDisks disks(c.source_on, c.target_on);
    if (!disks.skip_reason.empty())
        GTEST_SKIP() << disks.skip_reason;
    const QString source = disks.source_folder + "/map.pak";
    const QString target = disks.target_folder + "/map.pak";
    TempFolder::write_file(source, kAddon);
    if (c.appears == Appears::StoodThereBefore)
        TempFolder::write_file(target, kAppeared);

    FaultyFileSystem fs;
    if (c.trash_refuses != 0)
        fs.fail(Step::Trash, 1, c.trash_refuses);
    int appeared = c.appears == Appears::StoodThereBefore ? 1 : 0;
    const auto put_one = [&] {
        TempFolder::write_file(target, kAppeared + QByteArray::number(++appeared));
    };
    if (c.appears == Appears::DuringTheCopy)
        fs.during_copy = [&](qint64) {
            if (appeared == 0)
                put_one();
        };
    if (c.appears == Appears::BeforeTheRename || c.appears == Appears::BeforeEveryRename)
        fs.before_step = [&](Step step) {
            if (step == Step::Rename && (appeared == 0 || c.appears == Appears::BeforeEveryRename))
                put_one();
        };

    MoveResult result;
    if (c.install) {
        const InstallResult installed = install(source, "map.pak", disks.target_folder, fs);
        result.status = installed.status;
        result.placed = installed.placed;
        result.source_removed = installed.source_removed;
        result.stop = installed.stop;
    } else {
        result = move_file(source, target, fs);
    }

    ASSERT_GE(appeared, 1) << "no file appeared";
    const auto fill = [&](QString text) { return text.replace("<s>", source).replace("<t>", target); };
    EXPECT_EQ(result.status.message(), fill(c.message));
    EXPECT_EQ(result.stop, c.stop);
    // Every file that appeared is whole at the target or in the trash, the add-on whole at the
    // source or at the target.
    QList<QByteArray> kept;
    for (const QString& trashed : fs.trashed)
        kept << TempFolder::read_file(trashed);
    const QByteArray at_target = TempFolder::read_file(target);
    if (result.placed) {
        EXPECT_TRUE(at_target == kAddon) << "the add-on is not whole at the target";
        EXPECT_TRUE(result.source_removed);
        EXPECT_FALSE(QFile::exists(source));
    } else {
        EXPECT_TRUE(TempFolder::read_file(source) == kAddon) << "the add-on is not whole at the source";
        kept << at_target;
    }
    QList<QByteArray> appeared_files;
    for (int n = 1; n <= appeared; ++n)
        appeared_files << kAppeared + QByteArray::number(n);
    if (c.appears == Appears::StoodThereBefore)
        appeared_files[0] = kAppeared;
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, appeared_files);
    // No copy is left under its hidden name.
    EXPECT_EQ(entries(disks.target_folder), QStringList{"map.pak"});
}

INSTANTIATE_TEST_SUITE_P(
    Appearances, NameAppearsTest,
    ::testing::Values(
        AppearsCase{"DuringACopyOffTheTmpfs", Disk::Tmpfs, Disk::Disk, false, Appears::DuringTheCopy, 0,
                    MoveResult::Stop::None, ""},
        AppearsCase{"DuringACopyOntoTheTmpfs", Disk::Disk, Disk::Tmpfs, false, Appears::DuringTheCopy, 0,
                    MoveResult::Stop::None, ""},
        AppearsCase{"DuringAnInstallOntoTheTmpfs", Disk::Disk, Disk::Tmpfs, true, Appears::DuringTheCopy, 0,
                    MoveResult::Stop::None, ""},
        AppearsCase{"DuringACopyTheTrashRefuses", Disk::Tmpfs, Disk::Disk, false, Appears::DuringTheCopy, EACCES,
                    MoveResult::Stop::TargetKept,
                    "Cannot move <s> to <t>: a file of that name is there and the trash cannot take it (permission "
                    "denied). Both files are kept."},
        AppearsCase{"DuringAnInstallTheTrashRefuses", Disk::Disk, Disk::Tmpfs, true, Appears::DuringTheCopy, ENAMETOOLONG,
                    MoveResult::Stop::TargetKept,
                    "Cannot move <s> to <t>: a file of that name is there and the trash cannot take it (the name is "
                    "too long). Both files are kept."},
        AppearsCase{"BeforeTheRenameOnOneDisk", Disk::Disk, Disk::Disk, false, Appears::BeforeTheRename, 0,
                    MoveResult::Stop::None, ""},
        AppearsCase{"BeforeTheRenameOnOneDiskTheTrashRefuses", Disk::Disk, Disk::Disk, false, Appears::BeforeTheRename,
                    ENOTSUP, MoveResult::Stop::TargetKept,
                    "Cannot move <s> to <t>: a file of that name is there and the trash cannot take it (Operation not "
                    "supported). Both files are kept."},
        AppearsCase{"BeforeEveryRename", Disk::Disk, Disk::Disk, false, Appears::BeforeEveryRename, 0,
                    MoveResult::Stop::None, "Cannot move <s> to <t>: a file of that name is already there."},
        AppearsCase{"StoodThereOnOneDiskTheTrashRefuses", Disk::Disk, Disk::Disk, false, Appears::StoodThereBefore,
                    EACCES, MoveResult::Stop::TargetKept,
                    "Cannot move <s> to <t>: a file of that name is there and the trash cannot take it (permission "
                    "denied). Both files are kept."},
        AppearsCase{"StoodThereAcrossDisksTheTrashRefuses", Disk::Tmpfs, Disk::Disk, false, Appears::StoodThereBefore,
                    EACCES, MoveResult::Stop::TargetKept,
                    "Cannot move <s> to <t>: a file of that name is there and the trash cannot take it (permission "
                    "denied). Both files are kept."},
        AppearsCase{"StoodThereAnInstallTheTrashRefuses", Disk::Disk, Disk::Tmpfs, true, Appears::StoodThereBefore,
                    EROFS, MoveResult::Stop::TargetKept,
                    "Cannot move <s> to <t>: a file of that name is there and the trash cannot take it (the disk is "
                    "read-only). Both files are kept."}),
    test::CaseName());

// With the user's real trash (of a home of the test's own): a file that appears on the tmpfs
// goes into that disk's own trash, one on the disk into the home trash.
class RealTrashTest : public ::testing::TestWithParam<Disk> {};

TEST_P(RealTrashTest, TheFileThatAppearedIsInTheTrashOfItsDisk) {
    TempFolder home;
    const test::ScopedEnv home_env("HOME", QFile::encodeName(home.path()));
    const test::ScopedEnv data_env("XDG_DATA_HOME", std::nullopt);
    const Disk target_on = GetParam();
    TwoDisks disks(target_on == Disk::Disk ? Disk::Tmpfs : Disk::Disk, target_on);
    if (!disks.skip_reason.empty())
        GTEST_SKIP() << disks.skip_reason;
    const QString source = disks.source_folder + "/map.pak";
    const QString target = disks.target_folder + "/map.pak";
    TempFolder::write_file(source, kAddon);
    FaultyFileSystem fs;
    fs.use_trash = true;
    fs.during_copy = [&](qint64 copied) {
        if (copied == 1 << 20)
            TempFolder::write_file(target, kAppeared);
    };

    const MoveResult result = move_file(source, target, fs);

    ASSERT_TRUE(result.status) << result.status.message().toStdString();
    EXPECT_TRUE(TempFolder::read_file(target) == kAddon);
    const QString trash = target_on == Disk::Disk
                              ? home.file(".local/share/Trash")
                              : QFileInfo(disks.target_folder).path() + "/../.Trash-" + QString::number(::getuid());
    EXPECT_EQ(TempFolder::read_file(trash + "/files/map.pak"), kAppeared);
    EXPECT_TRUE(QFile::exists(trash + "/info/map.pak.trashinfo"));
}

INSTANTIATE_TEST_SUITE_P(Disks, RealTrashTest, ::testing::Values(Disk::Disk, Disk::Tmpfs),
                         [](const ::testing::TestParamInfo<Disk>& row) {
                             return std::string(row.param == Disk::Disk ? "OnTheDisk" : "OnTheTmpfs");
                         });

}  // namespace
}  // namespace kitvane
