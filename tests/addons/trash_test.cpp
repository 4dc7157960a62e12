#include "platform/file_system.h"
#include "addons/move_file.h"
#include "support/scoped_env.h"

#include "support/print_qt.h"
#include "support/case_name.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kitvane {
namespace {

SystemFileSystem system_fs;

using test::ScopedEnv;
using test::ScopedWorkingFolder;
using test::TempFolder;

struct PlaceCase {
    std::string name;
    QString place;
    bool is_trash;
};

class TrashPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(TrashPlaceTest, AcceptsOnlyAnAbsolutePlaceInATrashFolder) {
    EXPECT_EQ(is_trash_place(GetParam().place), GetParam().is_trash);
}

INSTANTIATE_TEST_SUITE_P(
    Places, TrashPlaceTest,
    ::testing::Values(PlaceCase{"HomeTrash", "/home/u/.local/share/Trash/files/map.pak", true},
                      PlaceCase{"HomeTrashRenamed", "/home/u/.local/share/Trash/files/map.pak.2", true},
                      PlaceCase{"DiskTrashOfTheUser", "/media/disk/.Trash-1000/files/map.pak", true},
                      PlaceCase{"SharedDiskTrash", "/media/disk/.Trash/1000/files/map.pak", true},
                      PlaceCase{"RelativeUnderTheWorkingFolder", "./files/map.pak", false},
                      PlaceCase{"RelativeTrash", "Trash/files/map.pak", false},
                      PlaceCase{"FilesFolderElsewhere", "/home/u/files/map.pak", false},
                      PlaceCase{"TrashWithoutAUser", "/media/disk/.Trash-/files/map.pak", false},
                      PlaceCase{"NotInFiles", "/home/u/.local/share/Trash/info/map.pak", false},
                      PlaceCase{"Empty", "", false}),
    test::CaseName());

TEST(TrashTest, ADeletedAddOnGoesIntoTheUsersTrash) {
    TempFolder home;
    const QString data = home.make_folder(".local/share");
    const ScopedEnv env("XDG_DATA_HOME", QFile::encodeName(data));
    TempFolder dir;
    dir.write("map.pak", "contents");

    ASSERT_TRUE(delete_addon_file(dir.file("map.pak"), system_fs));

    EXPECT_FALSE(dir.exists("map.pak"));
    EXPECT_EQ(TempFolder::read_file(data + "/Trash/files/map.pak"), "contents");
    EXPECT_TRUE(QFile::exists(data + "/Trash/info/map.pak.trashinfo"));
}

struct NoTrashCase {
    std::string name;
    std::optional<QByteArray> home;
    std::optional<QByteArray> data_home;
};

class NoTrashTest : public ::testing::TestWithParam<NoTrashCase> {};

// Without the user's data folder Qt would report the file trashed and yet put it under the
// working folder; the add-on is deleted instead and the working folder is left alone.
TEST_P(NoTrashTest, DeletesForGoodAndTouchesNothingElse) {
    const ScopedEnv home("HOME", GetParam().home);
    const ScopedEnv data("XDG_DATA_HOME", GetParam().data_home);
    TempFolder work;
    const ScopedWorkingFolder cwd(work.path());
    TempFolder dir;
    dir.write("map.pak", "contents");

    ASSERT_TRUE(delete_addon_file(dir.file("map.pak"), system_fs));

    EXPECT_FALSE(dir.exists("map.pak"));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(QDir(work.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Environments, NoTrashTest,
                         ::testing::Values(NoTrashCase{"NoHome", std::nullopt, std::nullopt},
                                           NoTrashCase{"DataFolderMissing", "/nonexistent-home", "/nonexistent-home/data"},
                                           NoTrashCase{"RelativeDataFolder", std::nullopt, "relative/data"}),
                         test::CaseName());

TEST(TrashTest, AFolderIsNeverDeleted) {
    TempFolder dir;
    dir.make_folder("maps.pak");
    const Status deleted = delete_addon_file(dir.file("maps.pak"), system_fs);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(deleted.message(), "Cannot delete " + dir.file("maps.pak") + ": it is a folder, not a file.");
    EXPECT_TRUE(dir.exists("maps.pak"));
}

}  // namespace
}  // namespace kitvane
