/*
 * Runs install on real files in temporary folders and checks both the InstallResult it returns and
 * what is left on disk. A table of cases covers good and bad names and destinations, each in a new
 * folder holding the same files. The separate tests below it cover a replaced file, a source that
 * cannot be deleted and a source that is missing.
 */
#include "addons/install.h"
#include "support/faulty_file_system.h"
#include "support/scoped_env.h"

#include "support/print_qt.h"
#include "support/case_name.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

namespace kitvane {
namespace {

SystemFileSystem system_fs;

using test::FaultyFileSystem;
using test::TempFolder;

struct InstallCase {
    std::string name;
    // Passed apart from the source path, which is down/x.zip in every case, so "renamed y.zip"
    // shows that the target's name comes from here and not from the path.
    QString source_name;
    QString destination;  // "<temp>" stands for the test's folder
    bool expect_ok;
    QString target;       // the expected target, with the same stand-in
    // Compared only when expect_ok is false, so the successful cases leave it empty.
    QString message;      // the whole failure text, with the same stand-in
};

class InstallTest : public ::testing::TestWithParam<InstallCase> {};

TEST_P(InstallTest, MovesTheFileIntoTheFolderOrReports) {
    const InstallCase& c = GetParam();
    TempFolder dir;
    // Takes its text by value because QString::replace changes the string in place and the case is
    // const.
    const auto fill = [&](QString text) { return text.replace("<temp>", dir.path()); };
    dir.make_folder("down");
    dir.make_folder("maps");
    dir.write("down/x.zip", "add-on");
    dir.write("not-a-folder", "file");

    FaultyFileSystem fs;
    const InstallResult result = install(dir.file("down/x.zip"), c.source_name, fill(c.destination), fs);

    EXPECT_EQ(result.status.ok(), c.expect_ok) << result.status.message().toStdString();
    EXPECT_EQ(result.source, dir.file("down/x.zip"));
    // Checked for failures too: a missing folder still gives <temp>/gone/x.zip, while an empty
    // name or destination gives an empty target.
    EXPECT_EQ(result.target, fill(c.target));
    if (c.expect_ok) {
        EXPECT_TRUE(result.placed);
        EXPECT_TRUE(result.source_removed);
        EXPECT_EQ(TempFolder::read_file(fill(c.target)), "add-on");
        EXPECT_FALSE(dir.exists("down/x.zip"));
    } else {
        EXPECT_EQ(result.status.message(), fill(c.message));
        EXPECT_FALSE(result.placed);
        EXPECT_EQ(dir.read("down/x.zip"), "add-on");
        // Hidden entries are listed as well, so a leftover whose name starts with a dot also fails
        // the test.
        EXPECT_EQ(QDir(dir.file("maps")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        // Catches a file that landed outside maps: <temp>/maps/../x.zip is <temp>/x.zip, which the
        // check above would not see. QDir sorts by name by default, so the expected names must
        // stay in that order.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList({"down", "maps", "not-a-folder"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InstallTest,
    ::testing::Values(
        InstallCase{"DestinationWithoutSeparator", "x.zip", "<temp>/maps", true, "<temp>/maps/x.zip", ""},
        InstallCase{"DestinationWithSeparator", "x.zip", "<temp>/maps/", true, "<temp>/maps/x.zip", ""},
        InstallCase{"AnotherName", "renamed y.zip", "<temp>/maps", true, "<temp>/maps/renamed y.zip", ""},
        InstallCase{"NoName", "", "<temp>/maps", false, "", "Cannot install: no add-on file was chosen."},
        InstallCase{"NoDestination", "x.zip", "", false, "", "Cannot install <temp>/down/x.zip: no destination folder was given."},
        InstallCase{"DestinationMissing", "x.zip", "<temp>/gone", false, "<temp>/gone/x.zip",
                    "Cannot install <temp>/down/x.zip: the folder <temp>/gone does not exist."},
        InstallCase{"DestinationIsAFile", "x.zip", "<temp>/not-a-folder", false, "<temp>/not-a-folder/x.zip",
                    "Cannot install <temp>/down/x.zip: the folder <temp>/not-a-folder does not exist."},
        InstallCase{"NameClimbsOut", "../x.zip", "<temp>/maps", false, "<temp>/maps/../x.zip",
                    "Cannot install <temp>/down/x.zip: \"../x.zip\" is not a file name."},
        InstallCase{"NameIsTheParent", "..", "<temp>/maps", false, "<temp>/maps/..",
                    "Cannot install <temp>/down/x.zip: \"..\" is not a file name."}),
    test::CaseName());

TEST(InstallOnlyTest, ReplacesAFileOfThatName) {
    TempFolder home;
    // Both variables must be set before install runs, so that the replaced file goes to a trash
    // below this folder and not to the user's own.
    const test::ScopedEnv home_env("HOME", QFile::encodeName(home.path()));
    const test::ScopedEnv data_env("XDG_DATA_HOME", QFile::encodeName(home.file("share")));
    TempFolder dir;
    dir.make_folder("maps");
    dir.write("maps/x.zip", "old");
    dir.write("x.zip", "new");
    const InstallResult result = install(dir.file("x.zip"), "x.zip", dir.file("maps"), system_fs);
    EXPECT_TRUE(result.status);
    EXPECT_EQ(dir.read("maps/x.zip"), "new");
    EXPECT_FALSE(dir.exists("x.zip"));
    // The old file is not lost: it keeps its name in the trash.
    EXPECT_EQ(home.read("share/Trash/files/x.zip"), "old");
}

TEST(InstallOnlyTest, ASourceThatCannotBeDeletedIsReportedAndLeftInBothPlaces) {
    TempFolder dir;
    dir.make_folder("maps");
    dir.write("x.zip", "new");
    FaultyFileSystem fs;
    // EXDEV is what a rename across file systems reports, so the file has to be copied and its
    // source then removed, which is the step that fails next.
    fs.fail(FaultyFileSystem::Step::Rename, 1, EXDEV);
    fs.fail(FaultyFileSystem::Step::Remove, 1, EPERM);
    const InstallResult result = install(dir.file("x.zip"), "x.zip", dir.file("maps"), fs);
    EXPECT_FALSE(result.status);
    // The status alone cannot tell this half-done install from one that did nothing; placed and
    // source_removed together do.
    EXPECT_TRUE(result.placed);
    EXPECT_FALSE(result.source_removed);
    EXPECT_EQ(dir.read("maps/x.zip"), "new");
    EXPECT_EQ(dir.read("x.zip"), "new");
}

TEST(InstallOnlyTest, ASourceThatIsGoneIsReported) {
    TempFolder dir;
    dir.make_folder("maps");
    // No x.zip was written, so only the source is at fault here: the destination folder exists.
    const InstallResult result = install(dir.file("x.zip"), "x.zip", dir.file("maps"), system_fs);
    EXPECT_FALSE(result.status);
    EXPECT_EQ(result.status.message(), "File not found: " + dir.file("x.zip"));
}

}  // namespace
}  // namespace kitvane
