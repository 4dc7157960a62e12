/*
 * Deletes and replaces real files and checks where they end up: in the home trash, in the trash of
 * their own disk, or still in place when the trash refuses them. The home trash is steered through
 * environment variables, so a test sets these before it deletes and then looks under the same data
 * folder. A delete answers in two parts, a status and an errno-style refusal, and delete_code
 * folds both into one exit code so that the delete can run in a child process. Later tests reach
 * the same trash through the list operations and through install, which trash a file before
 * another takes its name.
 */
#include "platform/file_system.h"
#include "addons/addon_folders.h"
#include "support/selectable_list.h"
#include "addons/install.h"
#include "addons/move_file.h"
#include "support/child_process.h"
#include "support/fake_starter.h"
#include "support/scoped_env.h"
#include "support/small_disk.h"

#include "support/print_qt.h"
#include "support/case_name.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace kitvane {
namespace {

// Shared by the tests below and not reset between them: what differs from test to test is the
// environment and the folders, not this object.
SystemFileSystem system_fs;

using test::run_in_child;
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
    // Only the text of the place is under test: the paths in the table are not created first.
    EXPECT_EQ(is_trash_place(GetParam().place), GetParam().is_trash);
}

// A place counts when it is absolute and its file lies in the files folder of a trash: Trash,
// .Trash-1000 or .Trash/1000. ".Trash-/files/map.pak" fails because no user follows the dash, and
// "Trash/info/map.pak" because info holds the descriptions, not the files.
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
    // Set before the delete, which finds the home trash through this variable. The add-on's folder
    // is a second temporary folder, which has to be on the same disk as the data folder: a file on
    // another disk goes to that disk's trash.
    const ScopedEnv env("XDG_DATA_HOME", QFile::encodeName(data));
    TempFolder dir;
    dir.write("map.pak", "contents");

    ASSERT_TRUE(delete_addon_file(dir.file("map.pak"), system_fs));

    EXPECT_FALSE(dir.exists("map.pak"));
    EXPECT_EQ(TempFolder::read_file(data + "/Trash/files/map.pak"), "contents");
    // A trashed file is a pair: the contents under files and a description of the same name plus
    // .trashinfo under info. Both halves are checked, since a desktop needs the second to restore
    // the first.
    EXPECT_TRUE(QFile::exists(data + "/Trash/info/map.pak.trashinfo"));
}

struct NoTrashCase {
    std::string name;
    // Without a value the variable is unset, which is not the same as set to an empty string.
    std::optional<QByteArray> home;
    std::optional<QByteArray> data_home;
};

class NoTrashTest : public ::testing::TestWithParam<NoTrashCase> {};

// A user with no home to make a trash in: the add-on is never deleted for good without a
// question. The trash refuses it (ENOTSUP), for the window to ask, and nothing is made anywhere
// (Qt would name the working folder, or the root, as the data folder).
TEST_P(NoTrashTest, KeepsTheFileForTheUserToDecideAndTouchesNothingElse) {
    const ScopedEnv home("HOME", GetParam().home);
    const ScopedEnv data("XDG_DATA_HOME", GetParam().data_home);
    TempFolder work;
    // The working folder is an empty one of the test's own, so a trash made from a relative data
    // folder such as "relative/data" would show up in it and fail the check for emptiness below.
    const ScopedWorkingFolder cwd(work.path());
    TempFolder dir;
    dir.write("map.pak", "contents");

    const DeleteResult deleted = delete_addon_file(dir.file("map.pak"), system_fs);

    // A refusal is not a failure: the status stays good and the reason stands in trash_refused. A
    // caller that looks at the status alone would take this kept file for a deleted one.
    EXPECT_TRUE(deleted.status);
    EXPECT_EQ(deleted.trash_refused, ENOTSUP);
    EXPECT_EQ(dir.read("map.pak"), "contents");
    // Hidden entries are listed too, because a trash made beside the file would have a name that
    // starts with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"map.pak"});
    EXPECT_TRUE(QDir(work.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_FALSE(QFile::exists("/nonexistent-home"));
    EXPECT_FALSE(QFile::exists("/.local/share/Trash/files/map.pak"));
}

INSTANTIATE_TEST_SUITE_P(Environments, NoTrashTest,
                         ::testing::Values(NoTrashCase{"NoHome", std::nullopt, std::nullopt},
                                           NoTrashCase{"HomeMissing", "/nonexistent-home", "/nonexistent-home/data"},
                                           NoTrashCase{"RelativeDataFolder", std::nullopt, "relative/data"}),
                         test::CaseName());

// A fresh account: a home folder, and no data folder in it yet.
struct FreshAccountCase {
    std::string name;
    QString data_home;  // XDG_DATA_HOME under the home ("" leaves it unset: ~/.local/share)
    bool replace;       // an install over a file of that name, else a delete
};

class FreshAccountTest : public ::testing::TestWithParam<FreshAccountCase> {};

TEST_P(FreshAccountTest, TheTrashIsMadeAndTakesTheFile) {
    const FreshAccountCase& c = GetParam();
    TempFolder home;
    const ScopedEnv home_env("HOME", QFile::encodeName(home.path()));
    // An empty data_home unsets the variable rather than setting it to the home folder itself, so
    // the fallback to .local/share under HOME is what gets tested.
    const ScopedEnv data_env("XDG_DATA_HOME", c.data_home.isEmpty() ? std::nullopt
                                                                    : std::optional(QFile::encodeName(home.file(c.data_home))));
    const QString data = home.file(c.data_home.isEmpty() ? QStringLiteral(".local/share") : c.data_home);
    TempFolder dir;
    dir.make_folder("maps");
    dir.write("maps/map.pak", "the old add-on");
    dir.write("map.pak", "the new add-on");

    if (c.replace) {
        // The file in maps is in the way of the new one, so install has to trash it first. That
        // takes the trash through the same making of folders as a plain delete.
        const InstallResult installed = install(dir.file("map.pak"), "map.pak", dir.file("maps"), system_fs);
        ASSERT_TRUE(installed.status) << installed.status.message().toStdString();
        EXPECT_EQ(dir.read("maps/map.pak"), "the new add-on");
    } else {
        const DeleteResult deleted = delete_addon_file(dir.file("maps/map.pak"), system_fs);
        ASSERT_TRUE(deleted) << deleted.status.message().toStdString() << " " << deleted.trash_refused;
        EXPECT_FALSE(dir.exists("maps/map.pak"));
    }

    // Holds for both branches: the two files share a name but not their contents, so trashing the
    // new add-on instead of the old one would show here.
    EXPECT_EQ(TempFolder::read_file(data + "/Trash/files/map.pak"), "the old add-on");
    EXPECT_TRUE(TempFolder::read_file(data + "/Trash/info/map.pak.trashinfo").startsWith("[Trash Info]\nPath="));
    // Each folder made is the user's alone.
    QStringList made = {data + "/Trash", data + "/Trash/files", data + "/Trash/info"};
    // Walks up from the data folder and stops before the home, which existed already. For
    // "data/home" it adds home/data/home and then home/data, giving five folders with the three of
    // the trash. It ends because the data folder lies under the home.
    for (QString folder = data; folder != home.path(); folder = QFileInfo(folder).path())
        made << folder;
    for (const QString& folder : made) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0) << folder.toStdString();
        // The mask drops the file type but keeps the setuid, setgid and sticky bits, so an extra
        // one of those fails the check as well as access for group or others.
        EXPECT_EQ(info.st_mode & 07777, 0700u) << folder.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Accounts, FreshAccountTest,
                         ::testing::Values(FreshAccountCase{"DeleteWithoutLocalShare", "", false},
                                           FreshAccountCase{"ReplaceWithoutLocalShare", "", true},
                                           FreshAccountCase{"DeleteWithoutTheNamedDataFolder", "data/home", false},
                                           FreshAccountCase{"ReplaceWithoutTheNamedDataFolder", "data/home", true}),
                         test::CaseName());

TEST(TrashTest, AFolderIsNeverDeleted) {
    TempFolder dir;
    dir.make_folder("maps.pak");
    // Only the status is taken: a folder is a plain failure with a message, unlike a trash
    // refusal, which leaves the status good.
    const Status deleted = delete_addon_file(dir.file("maps.pak"), system_fs).status;
    EXPECT_FALSE(deleted);
    EXPECT_EQ(deleted.message(), "Cannot delete " + dir.file("maps.pak") + ": it is a folder, not a file.");
    EXPECT_TRUE(dir.exists("maps.pak"));
}

// A home trash of the test's own, under a data folder in a temporary home.
struct OwnTrash {
    // The order of these three members matters: data is made inside home and env is built from
    // data. They are destroyed in reverse, so the variable is restored before the temporary home
    // goes.
    TempFolder home;
    QString data = home.make_folder(".local/share");
    ScopedEnv env{"XDG_DATA_HOME", QFile::encodeName(data)};

    QString files() const { return data + "/Trash/files"; }
    // Before the first delete there is no info folder, and QDir then lists nothing, so an empty
    // list stands for "no trash yet" as well as for an empty trash.
    QStringList info_entries() const { return QDir(data + "/Trash/info").entryList(QDir::Files | QDir::Hidden); }
    QStringList file_entries() const { return QDir(files()).entryList(QDir::Files | QDir::Hidden); }
};

// What a delete run in a child process did, as its exit code.
enum DeleteCode { kTrashed = 0, kDeleteFailed = 1, kRefusedTooLong = 2, kRefusedOtherwise = 3 };

// Turns a DeleteResult into a number that can pass out of a child process as its exit code. The
// refusal is looked at before the status, because a refused delete has a good status and would
// otherwise be reported as trashed.
int delete_code(const QString& path) {
    const DeleteResult deleted = delete_addon_file(path, system_fs);
    if (deleted.trash_refused == ENAMETOOLONG)
        return kRefusedTooLong;
    if (deleted.trash_refused != 0)
        return kRefusedOtherwise;
    return deleted.status ? kTrashed : kDeleteFailed;
}

struct LongNameCase {
    std::string name;
    int length;             // of the add-on's name, in bytes
    bool second_of_its_name;  // a file of the same name is in the trash already
    int expected;           // DeleteCode
};

class LongNameTrashTest : public ::testing::TestWithParam<LongNameCase> {};

// Each delete runs in a child process under a watchdog: a delete that would loop fails the
// test instead of hanging it.
TEST_P(LongNameTrashTest, TrashesOrRefusesAtOnce) {
    const LongNameCase& c = GetParam();
    OwnTrash trash;
    TempFolder dir;
    // The four bytes of ".pak" are part of the length: for 245 the name is 241 times m and the
    // suffix. The letters are ASCII, so characters and bytes agree, which the next line checks.
    const QString name = QString(c.length - 4, QLatin1Char('m')) + ".pak";
    ASSERT_EQ(QFile::encodeName(name).size(), c.length);
    if (c.second_of_its_name) {
        dir.write(name, "first");
        // This first file must really reach the trash, or the second would not meet a name already
        // taken there.
        ASSERT_EQ(delete_code(dir.file(name)), kTrashed);
    }
    dir.write(name, "contents");
    // Taken after the first file was trashed, so in the second-of-its-name cases it holds that
    // file's entry. A refusal must leave this list as it is, with nothing added and nothing lost.
    const QStringList info_before = trash.info_entries();

    const std::optional<int> code = run_in_child([&] { return delete_code(dir.file(name)); });

    ASSERT_TRUE(code.has_value()) << "the delete did not end within the watchdog's time";
    EXPECT_EQ(*code, c.expected);
    if (c.expected == kTrashed) {
        EXPECT_FALSE(dir.exists(name));
        EXPECT_EQ(trash.file_entries().size(), c.second_of_its_name ? 2 : 1);
        EXPECT_EQ(trash.info_entries().size(), c.second_of_its_name ? 2 : 1);
    } else {
        EXPECT_EQ(dir.read(name), "contents");
        // The description is what a refused delete could leave as litter: it has the longer name
        // and belongs to a file that never arrived.
        EXPECT_EQ(trash.info_entries(), info_before);  // no information file left behind
    }
}

// The limit comes from the description's name: .trashinfo adds 10 bytes, and a file name may have
// 255. 245 + 10 = 255 just fits, while 246 + 10 = 256 does not, although the add-on's own name is
// valid. A second file of the same name needs a longer, distinct name in the trash, for which 245
// leaves no room and 20 leaves plenty.
INSTANTIATE_TEST_SUITE_P(Lengths, LongNameTrashTest,
                         ::testing::Values(LongNameCase{"Name245", 245, false, kTrashed},
                                           LongNameCase{"Name246", 246, false, kRefusedTooLong},
                                           LongNameCase{"Name255", 255, false, kRefusedTooLong},
                                           LongNameCase{"Name245SecondOfItsName", 245, true, kRefusedTooLong},
                                           LongNameCase{"Name20SecondOfItsName", 20, true, kTrashed}),
                         test::CaseName());

TEST(TrashTest, TheInformationFileNamesTheOriginalPlace) {
    OwnTrash trash;
    TempFolder dir;
    dir.write("my map.pak", "contents");
    ASSERT_EQ(delete_code(dir.file("my map.pak")), kTrashed);
    const QByteArray info = TempFolder::read_file(trash.data + "/Trash/info/my map.pak.trashinfo");
    // The slash is exempt from the percent encoding, so the folders stay readable while the space
    // becomes %20. The comparison stops at "DeletionDate=" because the date differs from run to
    // run.
    EXPECT_TRUE(info.startsWith("[Trash Info]\nPath=" + QFile::encodeName(dir.path()).toPercentEncoding("/") +
                                "/my%20map.pak\nDeletionDate="))
        << info.toStdString();
}

// The delete buttons' operations: a refusal is reported for the window to ask, and deleting
// for good then works without the trash.
TEST(TrashTest, ARefusedAddOnIsKeptUntilDeletedForGood) {
    OwnTrash trash;
    TempFolder dir;
    // 250 + 4 = 254 bytes: short enough to exist on the disk, too long once the trash adds
    // .trashinfo to it (264).
    const QString name = QString(250, QLatin1Char('m')) + ".pak";
    dir.write(name, "contents");
    Settings settings;
    test::SelectedFolders folders(settings, system_fs);
    test::WorkspaceList& active = folders.active;
    test::WorkspaceList& disabled = folders.disabled;
    // The active folder is made inside the disabled one. That does not disturb the empty list
    // expected at the end, since folders are not listed as add-ons.
    ASSERT_TRUE(active.set_folder(dir.make_folder("active")));
    ASSERT_TRUE(disabled.set_folder(dir.path()));
    ASSERT_TRUE(disabled.select(name));

    const Outcome refused = folders.delete_disabled();
    EXPECT_EQ(refused.kind, Outcome::Kind::TrashRefused);
    EXPECT_EQ(refused.name, name);
    EXPECT_EQ(refused.reason, "the name is too long");
    EXPECT_TRUE(dir.exists(name));
    // The refusal must leave the selection alone: the delete for good below is given no name and
    // acts on what is still selected.
    EXPECT_EQ(disabled.selection(), name);

    EXPECT_TRUE(folders.delete_disabled_for_good());
    EXPECT_FALSE(dir.exists(name));
    EXPECT_TRUE(disabled.names().isEmpty());
    // Shows that the file was removed outright and did not slip into the trash by another route.
    EXPECT_TRUE(trash.file_entries().isEmpty());
}

// Activating, unactivating and installing over a file of the same name: the replaced file is
// in the trash afterwards, the new one in its place.
struct ReplaceCase {
    std::string name;
    // Does the operation and returns whether it succeeded. The lists come as active, then
    // disabled, followed by the path of the download folder.
    std::function<bool(test::SelectedFolders&, test::WorkspaceList&, test::WorkspaceList&, const QString&)> replace;
    QString replaced_folder;  // where the old file of that name was
};

class ReplaceTrashTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceTrashTest, TheReplacedFileGoesToTheTrashFirst) {
    OwnTrash trash;
    TempFolder dir;
    const QString active_folder = dir.make_folder("active");
    const QString disabled_folder = dir.make_folder("disabled");
    const QString download_folder = dir.make_folder("download");
    // The three files share one name but differ in contents, so the bytes in the trash tell which
    // of them was replaced.
    TempFolder::write_file(active_folder + "/map.pak", "in active");
    TempFolder::write_file(disabled_folder + "/map.pak", "in disabled");
    TempFolder::write_file(download_folder + "/map.pak", "downloaded");
    Settings settings;
    test::SelectedFolders folders(settings, system_fs);
    test::WorkspaceList& active = folders.active;
    test::WorkspaceList& disabled = folders.disabled;
    ASSERT_TRUE(active.set_folder(active_folder));
    ASSERT_TRUE(disabled.set_folder(disabled_folder));
    // Read before the operation, because afterwards another file has this path.
    const QByteArray old = TempFolder::read_file(dir.path() + "/" + GetParam().replaced_folder + "/map.pak");

    ASSERT_TRUE(GetParam().replace(folders, active, disabled, download_folder));

    // Exactly one entry: the file that was moved or installed must not be trashed along with the
    // one it replaced.
    EXPECT_EQ(trash.file_entries(), QStringList{"map.pak"});
    EXPECT_EQ(TempFolder::read_file(trash.files() + "/map.pak"), old);
    EXPECT_EQ(trash.info_entries(), QStringList{"map.pak.trashinfo"});
}

INSTANTIATE_TEST_SUITE_P(
    Operations, ReplaceTrashTest,
    ::testing::Values(
        ReplaceCase{"Activate",
                    [](test::SelectedFolders& f, test::WorkspaceList&, test::WorkspaceList& disabled, const QString&) {
                        // activate is given no name and works on the selection of the disabled
                        // list, so the add-on has to be selected first. If that fails, the
                        // operation is not run and the case fails.
                        return disabled.select("map.pak") && f.activate().ok();
                    },
                    "active"},
        ReplaceCase{"Unactivate",
                    [](test::SelectedFolders& f, test::WorkspaceList& active, test::WorkspaceList&, const QString&) {
                        return active.select("map.pak") && f.unactivate().ok();
                    },
                    "disabled"},
        ReplaceCase{"Install",
                    [](test::SelectedFolders&, test::WorkspaceList& active, test::WorkspaceList&, const QString& download) {
                        // Needs no selection: the source is named by its path, and the list serves
                        // only to give the target folder.
                        return install(download + "/map.pak", "map.pak", active.folder(), system_fs).status.ok();
                    },
                    "active"}),
    test::CaseName());

// A file on another disk goes into that disk's own trash; where that trash cannot be made, the
// trash refuses the file and it stays.
class DiskTrashTest : public ::testing::TestWithParam<bool> {};

TEST_P(DiskTrashTest, AFileOnAnotherDiskUsesThatDisksTrash) {
    const bool trash_blocked = GetParam();
    OwnTrash trash;
    TempFolder dir;
    // Declared after dir, in which it is mounted, so that it is unmounted before that folder is
    // removed.
    test::SmallDisk disk(dir.file("disk"), 256 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason().toStdString();
    // The disk's trash lies at its top and carries the user's number: for user 1000 it is
    // .Trash-1000.
    const QString own_trash = disk.path() + "/.Trash-" + QString::number(::getuid());
    // A plain file in that place keeps a folder of the same name from being made, so the trash
    // cannot be set up.
    if (trash_blocked)
        TempFolder::write_file(own_trash, "a file where the trash would be");
    TempFolder::write_file(disk.path() + "/map.pak", "contents");

    const std::optional<int> code = run_in_child([&] { return delete_code(disk.path() + "/map.pak"); });

    ASSERT_TRUE(code.has_value());
    if (trash_blocked) {
        EXPECT_EQ(*code, kRefusedOtherwise);
        EXPECT_EQ(TempFolder::read_file(disk.path() + "/map.pak"), "contents");
    } else {
        EXPECT_EQ(*code, kTrashed);
        EXPECT_EQ(TempFolder::read_file(own_trash + "/files/map.pak"), "contents");
        // On a disk's own trash the path is relative to the top of the disk, here just "map.pak",
        // so it still holds when the disk is mounted elsewhere. The home trash notes the full path
        // instead.
        EXPECT_TRUE(TempFolder::read_file(own_trash + "/info/map.pak.trashinfo").contains("\nPath=map.pak\n"));
    }
    // Checked in both cases: even when the disk's trash is blocked, the file must not be copied
    // into the home trash instead.
    EXPECT_TRUE(trash.file_entries().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Disks, DiskTrashTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& row) {
                             // Bool() yields false and then true, and these names take the place
                             // of the bare index in the test's name.
                             return std::string(row.param ? "TrashCannotBeMade" : "TrashMadeOnTheDisk");
                         });

}  // namespace
}  // namespace kitvane
