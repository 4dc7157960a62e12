/*
 * Checks move_file and copy_file on real temporary folders, mostly through a FaultyFileSystem that
 * is told beforehand which call of which step fails and with what error. The table-driven suites
 * share one shape: a row prepares the files and the faults, the operation runs once, and both the
 * result and the files left on disk are held against the row. EXDEV on the first rename makes one
 * disk act as two, which sends the move down its longer path of copy, second rename, folder sync
 * and removal of the source.
 */
#include "addons/move_file.h"
#include "support/faulty_file_system.h"

#include "support/print_qt.h"
#include "support/case_name.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>

namespace kitvane {
namespace {

using test::FaultyFileSystem;
using test::TempFolder;
using Step = FaultyFileSystem::Step;

const QByteArray kNew = QByteArray("new add-on contents ").repeated(1000);
const QByteArray kOld = "old add-on that was already there";

struct Fault {
    Step step;
    // Counts the calls of this one step from 1: {Step::Rename, 2, EIO} lets the first rename meet
    // its own fault and fails the second, which would put the finished copy at its final name.
    int call;
    int error;
};

struct MoveCase {
    std::string name;
    std::vector<Fault> faults;
    bool target_exists;
    bool expect_ok;
    // Kept apart from expect_ok because a move can fail after the add-on is in place:
    // DeleteOfTheSourceFails expects ok false, placed true and source_removed false, with the
    // add-on then in both folders.
    bool expect_placed;
    bool expect_source_removed;
    QString message_part;  // a part of the failure's text
};

class MoveFaultTest : public ::testing::TestWithParam<MoveCase> {
protected:
    void SetUp() override {
        from = dir.make_folder("from");
        to = dir.make_folder("to");
        source = from + "/map.pak";
        target = to + "/map.pak";
        TempFolder::write_file(source, kNew);
        if (GetParam().target_exists)
            TempFolder::write_file(target, kOld);
    }

    TempFolder dir;
    QString from, to, source, target;
};

TEST_P(MoveFaultTest, EveryAddOnIsWholeInOneFolderAtLeast) {
    const MoveCase& c = GetParam();
    FaultyFileSystem fs;
    // A copy made to fail then leaves part of a file behind, which gives the folder listing at the
    // end of the test something to catch if move_file does not clean up.
    fs.copy_leaves_half = true;
    for (const Fault& f : c.faults)
        fs.fail(f.step, f.call, f.error);

    const MoveResult result = move_file(source, target, fs);

    EXPECT_EQ(result.status.ok(), c.expect_ok) << result.status.message().toStdString();
    EXPECT_EQ(result.placed, c.expect_placed);
    EXPECT_EQ(result.source_removed, c.expect_source_removed);
    if (!c.message_part.isEmpty()) {
        EXPECT_TRUE(result.status.message().contains(c.message_part)) << result.status.message().toStdString();
        EXPECT_TRUE(result.status.message().contains(source)) << result.status.message().toStdString();
    }
    // The new add-on is whole where it now is; an old one is whole unless it was replaced.
    if (c.expect_source_removed)
        EXPECT_FALSE(QFile::exists(source));
    else
        EXPECT_EQ(TempFolder::read_file(source), kNew);
    // Placed is asked before target_exists: when an old file was replaced both are true, and the
    // target must then hold the new bytes. A failed move with target_exists set must leave kOld
    // untouched.
    if (c.expect_placed)
        EXPECT_EQ(TempFolder::read_file(target), kNew);
    else if (c.target_exists)
        EXPECT_EQ(TempFolder::read_file(target), kOld);
    else
        EXPECT_FALSE(QFile::exists(target));
    // A replaced file is in the trash, and only a replaced one.
    if (c.expect_placed && c.target_exists) {
        // An ASSERT, since the next line takes trashed[0] and an empty list has no such element.
        ASSERT_EQ(fs.trashed.size(), 1);
        EXPECT_EQ(TempFolder::read_file(fs.trashed[0]), kOld);
    } else {
        EXPECT_TRUE(fs.trashed.isEmpty());
    }
    // No half copy is left behind under any name.
    const QStringList left = QDir(to).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // Hidden files are listed too, so a copy under a hidden temporary name would show here. Only
    // map.pak may remain, or nothing at all, as in CopyFailsWithNoOldFile.
    EXPECT_EQ(left, QFile::exists(target) ? QStringList({"map.pak"}) : QStringList());
}

// The error of the first rename chooses the path. After EXDEV or EACCES the rows expect a copy, so
// SourceFolderMayNotBeChanged ends with the add-on placed although its rename failed; after EIO or
// ENOENT the move stops with nothing placed and the old file kept.
const std::vector<MoveCase> kMoveCases = {
    {"RenameOnOneDisk", {}, false, true, true, true, ""},
    {"RenameReplacesTheOldFile", {}, true, true, true, true, ""},
    {"AcrossDisks", {{Step::Rename, 1, EXDEV}}, true, true, true, true, ""},
    {"CopyFailsHalfWay", {{Step::Rename, 1, EXDEV}, {Step::Copy, 1, ENOSPC}}, true, false, false, false, "the disk is full"},
    {"CopyFailsWithNoOldFile", {{Step::Rename, 1, EXDEV}, {Step::Copy, 1, EIO}}, false, false, false, false, "Cannot move"},
    {"RenameIntoPlaceFails", {{Step::Rename, 1, EXDEV}, {Step::Rename, 2, EIO}}, true, false, false, false, "Cannot move"},
    {"DeleteOfTheSourceFails", {{Step::Rename, 1, EXDEV}, {Step::Remove, 1, EACCES}}, true, false, true, false, "in both folders"},
    // The source is deleted only once the new name is on the disk.
    {"SyncOfTheTargetFolderFails", {{Step::Rename, 1, EXDEV}, {Step::SyncFolder, 1, EIO}}, true, false, true, false,
     "cannot make sure it is on the disk"},
    {"SourceFolderMayNotBeChanged", {{Step::Rename, 1, EACCES}, {Step::Remove, 1, EACCES}}, true, false, true, false,
     "permission denied"},
    {"RenameFailsForAnotherReason", {{Step::Rename, 1, EIO}}, true, false, false, false, "Cannot move"},
    {"SourceVanishedBeforeTheRename", {{Step::Rename, 1, ENOENT}}, true, false, false, false, "File not found"},
};

INSTANTIATE_TEST_SUITE_P(Faults, MoveFaultTest, ::testing::ValuesIn(kMoveCases), test::CaseName());

TEST(MoveFileTest, ACopyThatCannotCreateItsTemporaryFileLeavesAFileThatHadThatName) {
    TempFolder dir;
    const QString from = dir.make_folder("from");
    const QString to = dir.make_folder("to");
    TempFolder::write_file(from + "/map.pak", kNew);
    TempFolder::write_file(to + "/map.pak", kOld);
    FaultyFileSystem fs;
    fs.fail(Step::Rename, 1, EXDEV);
    for (int call = 1; call <= 8; ++call)
        fs.fail(Step::Copy, call, EEXIST);

    const MoveResult result = move_file(from + "/map.pak", to + "/map.pak", fs);
    EXPECT_FALSE(result.status);
    // EEXIST means the file at the temporary name was made by somebody else, so cleaning up after
    // this failure would delete a file the move never created.
    EXPECT_FALSE(fs.calls.filter("remove ").size() > 0) << fs.calls.join("\n").toStdString();
    EXPECT_EQ(TempFolder::read_file(to + "/map.pak"), kOld);
    EXPECT_EQ(TempFolder::read_file(from + "/map.pak"), kNew);
}

TEST(MoveFileTest, AcrossDisksTheTargetFolderIsSyncedBeforeTheSourceGoes) {
    TempFolder dir;
    const QString from = dir.make_folder("from");
    const QString to = dir.make_folder("to");
    TempFolder::write_file(from + "/map.pak", kNew);
    FaultyFileSystem fs;
    fs.fail(Step::Rename, 1, EXDEV);

    ASSERT_TRUE(move_file(from + "/map.pak", to + "/map.pak", fs).status);

    QStringList steps;
    for (const QString& call : fs.calls)
        steps << call.section(QLatin1Char(' '), 0, 0);
    // The first rename is logged although it fails with EXDEV; the second gives the copy its final
    // name. Were the remove to come before the sync, a power cut could lose the new name when the
    // source is already gone.
    EXPECT_EQ(steps, QStringList({"rename", "copy", "rename", "sync", "remove"}));
    EXPECT_EQ(fs.calls.at(3), "sync " + to);
}

struct GuardCase {
    std::string name;
    QString source;  // "<from>" and "<to>" stand for the two folders
    QString target;
    QString message;  // the whole failure text, with the same stand-ins
};

class MoveGuardTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(MoveGuardTest, FailsWithoutTouchingAnyFile) {
    TempFolder dir;
    const QString from = dir.make_folder("from");
    const QString to = dir.make_folder("to");
    TempFolder::write_file(from + "/map.pak", kNew);
    TempFolder::write_file(to + "/other.pak", kOld);
    dir.make_folder("from/a-folder.pak");
    dir.make_folder("to/map.pak-folder");
    const auto fill = [&](QString text) { return text.replace("<from>", from).replace("<to>", to); };

    FaultyFileSystem fs;
    const MoveResult result = move_file(fill(GetParam().source), fill(GetParam().target), fs);
    EXPECT_FALSE(result.status);
    EXPECT_EQ(result.status.message(), fill(GetParam().message));
    EXPECT_FALSE(result.placed);
    // No step was even tried, so the refusal comes from checks made before the first change, not
    // from a fault undone afterwards.
    EXPECT_TRUE(fs.calls.isEmpty()) << fs.calls.join("\n").toStdString();
    EXPECT_EQ(TempFolder::read_file(from + "/map.pak"), kNew);
    EXPECT_EQ(TempFolder::read_file(to + "/other.pak"), kOld);
}

INSTANTIATE_TEST_SUITE_P(
    Guards, MoveGuardTest,
    ::testing::Values(
        GuardCase{"NoName", "", "<to>/map.pak", "Cannot move a file: no file name was given."},
        GuardCase{"SourceGone", "<from>/gone.pak", "<to>/gone.pak", "File not found: <from>/gone.pak"},
        GuardCase{"SourceIsAFolder", "<from>/a-folder.pak", "<to>/a-folder.pak",
                  "Cannot move <from>/a-folder.pak: it is a folder, not a file."},
        GuardCase{"TargetFolderGone", "<from>/map.pak", "<to>/gone/map.pak",
                  "Cannot move <from>/map.pak to <to>/gone/map.pak: the folder <to>/gone does not exist."},
        GuardCase{"TargetIsAFolder", "<from>/map.pak", "<to>/map.pak-folder",
                  "Cannot move <from>/map.pak to <to>/map.pak-folder: <to>/map.pak-folder is a folder, not a file."}),
    test::CaseName());

TEST(MoveFileTest, MovingAFileOntoItselfChangesNothing) {
    TempFolder dir;
    dir.write("map.pak", kNew);
    FaultyFileSystem fs;
    // The doubled slash makes the two paths differ as text while they lead to one file, so
    // comparing the strings alone would miss it.
    const MoveResult result = move_file(dir.file("map.pak"), dir.path() + "//map.pak", fs);
    EXPECT_TRUE(result.status);
    EXPECT_FALSE(result.source_removed);
    EXPECT_TRUE(fs.calls.isEmpty());
    EXPECT_EQ(dir.read("map.pak"), kNew);
}

TEST(MoveFileTest, TheRealCopyAcrossPlacesTheWholeFileWithItsPermissions) {
    TempFolder dir;
    dir.write("src.pak", kNew);
    ASSERT_TRUE(QFile::setPermissions(dir.file("src.pak"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    SystemFileSystem fs;
    ASSERT_EQ(fs.copy(dir.file("src.pak"), dir.file("copy.pak")), 0);
    EXPECT_EQ(dir.read("copy.pak"), kNew);
    // 0x7000 is ReadOwner 0x4000, WriteOwner 0x2000 and ExeOwner 0x1000 together, the three bits
    // set above; the bits of group and others are not compared.
    EXPECT_EQ(QFile::permissions(dir.file("copy.pak")) & 0x7000, QFile::permissions(dir.file("src.pak")) & 0x7000);
    // The copy never replaces a file.
    EXPECT_EQ(fs.copy(dir.file("src.pak"), dir.file("copy.pak")), EEXIST);
}

// The copy itself, with another program at work on the source after its first piece.
struct CopyCase {
    std::string name;
    std::function<void(const QString& source)> meanwhile;
    int expected;
};

class CopyWhileWrittenTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyWhileWrittenTest, ACopyOfAFileThatChangedIsRemoved) {
    TempFolder dir;
    // 16 bytes times 204,800 make 3,276,800 bytes: three pieces of 1,048,576 and 131,072 bytes
    // more, so the source changes while most of it is still to be read.
    const QByteArray contents = QByteArray("0123456789abcdef").repeated(200 * 1024);  // more than three pieces
    dir.write("src.pak", contents);
    int pieces = 0;

    const int copied = copy_file(dir.file("src.pak"), dir.file("copy.pak"), [&](qint64) {
        if (++pieces == 1)
            GetParam().meanwhile(dir.file("src.pak"));
    });

    EXPECT_EQ(copied, GetParam().expected);
    EXPECT_GE(pieces, 1);
    if (GetParam().expected == 0)
        EXPECT_TRUE(dir.read("copy.pak") == contents);
    else
        EXPECT_EQ(TempFolder::everything_below(dir.path()), QStringList{"src.pak"});
}

INSTANTIATE_TEST_SUITE_P(
    Writers, CopyWhileWrittenTest,
    ::testing::Values(
        CopyCase{"NothingChanges", [](const QString&) {}, 0},
        CopyCase{"Grows",
                 [](const QString& source) {
                     QFile file(source);
                     ASSERT_TRUE(file.open(QIODevice::Append));
                     file.write("more");
                 },
                 kStillBeingWritten},
        CopyCase{"CutShort",
                 [](const QString& source) { ASSERT_TRUE(QFile::resize(source, 100)); },
                 kStillBeingWritten},
        CopyCase{"ReplacedByAnotherFile",
                 [](const QString& source) {
                     TempFolder::write_file(source + ".part", "finished download");
                     // QFile::rename does not overwrite, so the old file is removed first. A
                     // reader that has it open can still read it to the end, yet the name now
                     // leads to another file.
                     ASSERT_TRUE(QFile::remove(source));
                     ASSERT_TRUE(QFile::rename(source + ".part", source));
                 },
                 kStillBeingWritten}),
    test::CaseName());

}  // namespace
}  // namespace kitvane
