// A full or read-only disk under the add-on folders, on a real small tmpfs.
#include "addons/addon_folders.h"
#include "support/selectable_list.h"
#include "addons/info_pane.h"
#include "addons/install.h"
#include "support/small_disk.h"
#include "support/fake_starter.h"

#include "records/open_files.h"
#include "records/record_writer.h"
#include "support/print_qt.h"
#include "support/case_name.h"
#include "support/temp_folder.h"
#include "support/waits.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kitvane {
namespace {

// Drives moves, installs, info saves and record writes into a disk with no room or no write
// access, then checks the message given and what is left in the folders. The small disk itself is
// the active folder, while the disabled folder lies on the ordinary temporary disk. A move between
// them therefore crosses file systems and has to copy and then delete, so either half can fail by
// itself. The fixture sets up both lists, and a table covers the read-only cases.
SystemFileSystem system_fs;

using test::SmallDisk;
using test::TempFolder;

const QByteArray kBig = QByteArray(256 * 1024, 'n');  // larger than the whole small disk
const QByteArray kOld = "the add-on that was there before";

// Lists hidden and system entries too, so that a partial or temporary file left by a failed write
// shows up. Sorting makes the result independent of the order the disk gives.
QStringList entries(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

class SmallDiskTest : public ::testing::Test {
protected:
    // Where the disk cannot be mounted the test is skipped with the reason, and its body does not
    // run.
    void SetUp() override {
        if (!disk.mounted())
            GTEST_SKIP() << disk.reason().toStdString();
        disabled_folder = dir.make_folder("disabled");
        active_folder = disk.path();
        settings.set(SettingsField::DisabledPath, disabled_folder);
        ASSERT_TRUE(active.set_folder(active_folder));
        ASSERT_TRUE(disabled.set_folder(disabled_folder));
    }
    // Runs after failed operations as well, so an error path that leaves a record file open is
    // caught here.
    void TearDown() override { EXPECT_EQ(open_record_files(), 0); }

    TempFolder dir;  // before the disk, so that the disk is unmounted before its folder goes
    // Holds 131072 bytes, half the size of kBig, so that file cannot fit even when the disk is
    // empty.
    SmallDisk disk{dir.file("small-disk"), 128 * 1024};
    QString disabled_folder, active_folder;
    Settings settings;
    // Must be declared after the settings it uses and before the two references below, which are
    // bound to its own lists.
    test::SelectedFolders folders{settings, system_fs};
    test::WorkspaceList& active = folders.active;
    test::WorkspaceList& disabled = folders.disabled;
};

// The target already holds a map.pak, so the failed move must not have given up the old file
// before the new one was complete.
TEST_F(SmallDiskTest, AMoveOntoAFullDiskKeepsBothFilesWholeAndSaysWhy) {
    TempFolder::write_file(active_folder + "/map.pak", kOld);
    TempFolder::write_file(disabled_folder + "/map.pak", kBig);
    // The files were written after SetUp gave the lists their folders, so both are reread before a
    // name can be selected.
    active.refresh();
    disabled.refresh();
    ASSERT_TRUE(disabled.select("map.pak"));

    const Outcome moved = folders.activate();

    ASSERT_EQ(moved.kind, Outcome::Kind::Failed);
    EXPECT_EQ(moved.status.message(), QString("Cannot move %1/map.pak to %2/map.pak: the disk is full.").arg(disabled_folder, active_folder));
    EXPECT_EQ(TempFolder::read_file(active_folder + "/map.pak"), kOld);
    EXPECT_EQ(TempFolder::read_file(disabled_folder + "/map.pak"), kBig);
    // Just the old file is there: no part of the failed copy stays behind.
    EXPECT_EQ(entries(active_folder), QStringList({"map.pak"}));
}

TEST_F(SmallDiskTest, AnInstallOntoAFullDiskReportsTheFileAndKeepsIt) {
    TempFolder::write_file(dir.file("x.zip"), kBig);
    const InstallResult result = install(dir.file("x.zip"), "x.zip", active_folder, system_fs);
    EXPECT_FALSE(result.status);
    EXPECT_EQ(result.status.message(), QString("Cannot move %1 to %2/x.zip: the disk is full.").arg(dir.file("x.zip"), active_folder));
    EXPECT_EQ(TempFolder::read_file(dir.file("x.zip")), kBig);
    EXPECT_TRUE(entries(active_folder).isEmpty());
}

// Here the info folder is on the small disk, and the add-on is in the disabled folder. Its notes
// are therefore read from and saved to map.pak.ADF on the full disk.
TEST_F(SmallDiskTest, AnInfoSaveOnAFullDiskFailsWithoutABoxAndKeepsTheOldFile) {
    const QByteArray stored = "40,\"kept\"\r\n";
    TempFolder::write_file(active_folder + "/map.pak.ADF", stored);
    TempFolder::write_file(disabled_folder + "/map.pak", "x");
    disabled.refresh();
    ASSERT_TRUE(disabled.select("map.pak"));
    InfoPane pane{system_fs};
    pane.set_info_folder(active_folder + "/");
    pane.show_info(disabled.selection());
    ASSERT_TRUE(test::read_shown(pane));
    ASSERT_EQ(pane.notes(), "kept");
    pane.flush();  // showing it saved it back before the disk fills
    disk.fill();
    QStringList failures;
    // Collects the failures the pane signals; comparing the whole list below also proves that the
    // one failed save is reported exactly once.
    QObject::connect(&pane, &InfoPane::info_saved, [&](const Status& status) {
        if (!status)
            failures << status.message();
    });

    pane.set_notes(QString(8192, 'w'));
    pane.flush();

    EXPECT_EQ(failures, QStringList({QString("Cannot write %1/map.pak.ADF: the disk is full.").arg(active_folder)}));
    EXPECT_EQ(TempFolder::read_file(active_folder + "/map.pak.ADF"), stored);
    // Besides the old info there is only the file that fill made, so the failed save left nothing
    // of its own.
    EXPECT_EQ(entries(active_folder), QStringList({"filler", "map.pak.ADF"}));
}

// Calls the record writer directly, without a pane, to show that keeping the old file is its own
// doing.
TEST_F(SmallDiskTest, ARecordFileWrittenOnAFullDiskFailsNamingTheFileAndKeepsTheOldOne) {
    const QString path = active_folder + "/KVSET.KVD";
    const QByteArray stored = "\"/old/info/\"\r\n";
    TempFolder::write_file(path, stored);
    disk.fill();

    const Status written = write_records(path, {{RecordValue::text(QString(8192, 'i'))}});

    EXPECT_FALSE(written);
    EXPECT_EQ(written.message(), "Cannot write " + path + ": the disk is full.");
    EXPECT_EQ(TempFolder::read_file(path), stored);
    // The sort is case-sensitive, which puts the capital K before the small f.
    EXPECT_EQ(entries(active_folder), QStringList({"KVSET.KVD", "filler"}));
}

struct ReadOnlyCase {
    std::string name;
    // A pointer to member lets one test body run whichever operation the row names.
    Outcome (test::SelectedFolders::*operation)();
    bool from_disk;  // the add-on lies on the read-only disk (else it is moved onto it)
    // The folders are known only when the test runs, so the table uses marks that the test
    // replaces.
    QString message;  // "<d>" and "<a>" stand for the disabled and the active folder
    bool in_both;     // the add-on ends in both folders
};

// SmallDiskTest already derives from the Test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ReadOnlyDiskTest : public SmallDiskTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyDiskTest, NoAddOnIsLost) {
    const ReadOnlyCase& c = GetParam();
    TempFolder::write_file((c.from_disk ? active_folder : disabled_folder) + "/map.pak", "contents");
    // The add-on is written first, since nothing can be put on the disk after this.
    ASSERT_TRUE(disk.make_read_only());
    active.refresh();
    disabled.refresh();
    ASSERT_TRUE((c.from_disk ? active : disabled).select("map.pak"));

    const Outcome outcome = (folders.*c.operation)();

    ASSERT_EQ(outcome.kind, Outcome::Kind::Failed);
    // Works on a copy, because replace changes the string in place and the row is const.
    EXPECT_EQ(outcome.status.message(), QString(c.message).replace("<d>", disabled_folder).replace("<a>", active_folder));
    EXPECT_EQ(TempFolder::read_file((c.from_disk ? active_folder : disabled_folder) + "/map.pak"), "contents");
    // Looks in the folder opposite the source. For UnactivateFromIt that is the disabled folder,
    // where the copy arrived before the delete failed, so the file is expected; in the other two
    // rows it must be absent.
    EXPECT_EQ(QFile::exists((c.from_disk ? disabled_folder : active_folder) + "/map.pak"), c.in_both);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, ReadOnlyDiskTest,
    ::testing::Values(
        ReadOnlyCase{"ActivateOntoIt", &test::SelectedFolders::activate, false,
                     "Cannot move <d>/map.pak to <a>/map.pak: the disk is read-only.", false},
        ReadOnlyCase{"UnactivateFromIt", &test::SelectedFolders::unactivate, true,
                     "Copied <a>/map.pak to <d>/map.pak, but cannot delete <a>/map.pak: the disk is read-only. The file is "
                     "now in both folders.",
                     true},
        ReadOnlyCase{"DeleteOnIt", &test::SelectedFolders::delete_active, true, "Cannot delete <a>/map.pak: the disk is read-only.",
                     false}),
    test::CaseName());

}  // namespace
}  // namespace kitvane
