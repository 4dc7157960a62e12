/*
 * Covers the two small files kept in the program folder: KVSET.KVD with the info folder, and
 * KitvaneUSRD.Dat with a date and the last profile. Cases write them through ProgramFiles, compare
 * the bytes on disk, then remove them and check which file a failure names. The date comes from a
 * fixed clock, so the expected bytes are the same on any day.
 */
#include "records/open_files.h"
#include "settings/program_files.h"
#include "support/temp_folder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace kitvane {
namespace {

using test::TempFolder;

class ProgramFilesTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(open_record_files(), 0); }
    TempFolder dir;
    FixedClock clock{QDate(2026, 12, 13)};
    // Built from dir and clock, so it must stay declared after them: members are initialised in
    // the order of declaration.
    ProgramFiles files{ProgramFolder(dir.path()), clock};
    SystemFileSystem fs;
};

TEST_F(ProgramFilesTest, WritesBothFilesInTheRecordFormat) {
    ASSERT_TRUE(files.write_info_folder(dir.path() + "/"));
    EXPECT_EQ(dir.read("KVSET.KVD"), "\"" + dir.path().toUtf8() + "/\"\r\n");
    ASSERT_TRUE(files.write_last_profile("/home/u/My Maps.KVF"));
    EXPECT_EQ(dir.read("KitvaneUSRD.Dat"), "#2026-12-13#,\"/home/u/My Maps.KVF\"\r\n");
    // Goes into the same file as the last profile and replaces its record; the marker "J" stands
    // where the profile's path was.
    ASSERT_TRUE(files.write_first_run_record());
    EXPECT_EQ(dir.read("KitvaneUSRD.Dat"), "#2026-12-13#,\"J\"\r\n");
}

TEST_F(ProgramFilesTest, DefaultInfoFolderIsTheProgramFolderWithASeparator) {
    EXPECT_EQ(files.default_info_folder(), dir.path() + "/");
    // A folder given with its separator must not get a second one.
    EXPECT_EQ(ProgramFiles(ProgramFolder(dir.path() + "/"), clock).default_info_folder(), dir.path() + "/");
}

// Config and data are different folders here, so a file written to the info folder instead of the
// program folder would not be found.
TEST_F(ProgramFilesTest, AnInstalledPlaceKeepsBothFilesInItsFolderAndOffersItsInfoFolder) {
    const QString config = dir.make_folder("config");
    const QString data = dir.make_folder("data");
    const ProgramFiles installed(ProgramPlace{ProgramFolder(config), false, data + "/"}, clock);
    EXPECT_EQ(installed.default_info_folder(), data + "/");
    ASSERT_TRUE(installed.write_info_folder(installed.default_info_folder()));
    ASSERT_TRUE(installed.write_first_run_record());
    EXPECT_EQ(TempFolder::read_file(config + "/KVSET.KVD"), "\"" + data.toUtf8() + "/\"\r\n");
    EXPECT_EQ(TempFolder::read_file(config + "/KitvaneUSRD.Dat"), "#2026-12-13#,\"J\"\r\n");
    EXPECT_TRUE(installed.remove_all_files(data + "/", fs).status);
    // Removing takes both files out of config, leaving nothing behind such as a temporary file.
    EXPECT_TRUE(QDir(config).isEmpty());
}

// The place carries its own failure, and a write that fails reports that message instead of its
// own.
TEST_F(ProgramFilesTest, AWriteIntoAnUnusablePlaceFailsForThePlacesReason) {
    const QString problem = "Cannot create the folder " + dir.file("config") + ": permission denied.";
    const ProgramFiles unusable(ProgramPlace{ProgramFolder(dir.file("config")), false, dir.path() + "/",
                                             Status::failure(problem)},
                                clock);
    EXPECT_EQ(unusable.write_info_folder("/info/").message(), problem);
    EXPECT_EQ(unusable.write_first_run_record().message(), problem);
    EXPECT_EQ(unusable.write_last_profile("/p.KVF").message(), problem);
    // Only a failure is replaced: where the folder can be written after all, the files are.
    QDir().mkpath(dir.file("config"));
    EXPECT_TRUE(unusable.write_info_folder("/info/"));
    EXPECT_TRUE(unusable.write_first_run_record());
}

// KVSET.KVD is deleted first and KitvaneUSRD.Dat second. Addon info files such as keep.ADF are
// left alone, and the message tells the user so.
TEST_F(ProgramFilesTest, RemoveAllFilesTwiceStopsAtTheFirstDeleteTheSecondTime) {
    ASSERT_TRUE(files.write_info_folder("/info/"));
    ASSERT_TRUE(files.write_first_run_record());
    dir.write("keep.ADF", "50,\"x\"\r\n");

    const auto first = files.remove_all_files("/info/", fs);
    ASSERT_TRUE(first.status);
    EXPECT_EQ(first.message,
              "Removed Files KVSET.KVD and KITVANEUSRD.DAT. You must delete addon info files manually in /info/");
    EXPECT_FALSE(dir.exists("KVSET.KVD"));
    EXPECT_FALSE(dir.exists("KitvaneUSRD.Dat"));
    EXPECT_TRUE(dir.exists("keep.ADF"));

    // With both files gone, the failure names only the first, and there is no message to show.
    const auto second = files.remove_all_files("/info/", fs);
    EXPECT_FALSE(second.status);
    EXPECT_EQ(second.status.message(), "File not found: " + files.info_folder_file());
    EXPECT_TRUE(second.message.isEmpty());
}

// The first delete is not undone: KVSET.KVD is gone although the call reports a failure.
TEST_F(ProgramFilesTest, RemoveAllFilesStopsAtTheSecondFileWhenOnlyItIsMissing) {
    ASSERT_TRUE(files.write_info_folder("/info/"));
    const auto result = files.remove_all_files("/info/", fs);
    EXPECT_FALSE(result.status);
    EXPECT_EQ(result.status.message(), "File not found: " + files.last_profile_file());
    EXPECT_FALSE(dir.exists("KVSET.KVD"));
}

// Writing does not create the program folder; a missing one is a failure.
TEST_F(ProgramFilesTest, WritingIntoAVanishedProgramFolderFails) {
    ProgramFiles gone(ProgramFolder(dir.file("vanished")), clock);
    EXPECT_FALSE(gone.write_info_folder("x"));
    EXPECT_FALSE(gone.write_first_run_record());
}

}  // namespace
}  // namespace kitvane
