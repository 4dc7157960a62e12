/*
 * Moves and deletes add-on files between a folder of active add-ons and one of disabled add-ons,
 * and checks the result on real temporary folders. A test writes files with put, which also
 * refreshes both lists, selects a name in one list and runs an operation of folders. The Outcome
 * goes through report, which sorts it into outcomes and errors, and snapshot or read_file then
 * shows what is on the disk. The order matters: a name can be selected only after its file was
 * written and the list read again. The file system object notes the calls made through it and can
 * be told to fail at a step.
 */
#include "addons/addon_folders.h"
#include "addons/launch_game.h"
#include "support/selectable_list.h"
#include "support/faulty_file_system.h"
#include "support/scoped_env.h"
#include "support/fake_starter.h"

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

// Every entry under a folder, with its contents, so that a test can tell that nothing else
// was touched.
QStringList snapshot(const QString& root) {
    // Walks the tree depth first and returns paths relative to root: a file as name=contents, an
    // empty folder as name/. A folder with entries gets no line of its own, since the paths of its
    // contents already show it. With an empty disabled folder and game/maps/map.pak holding a, the
    // result is disabled/ and game/maps/map.pak=a.
    QStringList entries;
    QDir dir(root);
    // Hidden entries are included so that a temporary file left behind shows up as a difference.
    // Sorting by name gives a fixed order, without which the comparisons with literal lists would
    // depend on the file system.
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                    QDir::Name)) {
        // A link to a folder is not entered, so a link that points back up the tree cannot make
        // the recursion endless.
        if (info.isDir() && !info.isSymLink()) {
            const QStringList inner = snapshot(info.filePath());
            // Without this line an empty folder would leave no trace, and a test could not tell a
            // folder that lost its last file from a folder that was itself deleted.
            if (inner.isEmpty())
                entries << info.fileName() + "/";
            for (const QString& entry : inner)
                entries << info.fileName() + "/" + entry;
        } else {
            // Decoding as UTF-8 is exact for the plain ASCII contents written here; contents that
            // are not UTF-8 would not compare reliably.
            entries << info.fileName() + "=" + QString::fromUtf8(TempFolder::read_file(info.filePath()));
        }
    }
    return entries;
}

// Gives a test its own folders, settings and file system. Members are built in the order of their
// declaration: settings and fs must stay above folders, which is made from them, and folders above
// the two references into it. dir is first and so is destroyed last, after the objects that hold
// its paths.
class AddonFoldersTest : public ::testing::Test {
protected:
    // The folders are made before the lists are pointed at them. A failed ASSERT here keeps the
    // test body from running, so the tests can rely on both lists having their folder.
    void SetUp() override {
        active_folder = dir.make_folder("game/maps");
        disabled_folder = dir.make_folder("disabled");
        settings.set(SettingsField::DisabledPath, disabled_folder);
        ASSERT_TRUE(active.set_folder(active_folder));
        ASSERT_TRUE(disabled.set_folder(disabled_folder));
    }
    // Writes straight to the disk and not through fs, so fs.calls holds only what the operation
    // under test did. Both lists are read again because select needs the name to be listed.
    void put(const QString& folder, const QString& name, const QByteArray& bytes) {
        TempFolder::write_file(folder + "/" + name, bytes);
        active.refresh();
        disabled.refresh();
    }

    TempFolder dir;
    QString active_folder, disabled_folder;
    Settings settings;
    // Keeps the failure an operation reported, as the main window would show it.
    void report(const Outcome& outcome) {
        // Only Failed adds a message. An empty errors therefore says that nothing failed, not that
        // something was done: NothingSelected leaves it empty too, which is why the tests look at
        // the disk as well.
        outcomes.push_back(outcome.kind);
        if (outcome.kind == Outcome::Kind::Failed)
            errors.push_back(outcome.status.message());
    }

    // Takes the place of a real process start: launch_game is given it, and the tests read the
    // requested program from started.
    test::FakeStarter starter;
    FaultyFileSystem fs;
    test::SelectedFolders folders{settings, fs};
    // These refer to the lists inside folders and are not copies, so a selection made here is the
    // one the operations use.
    test::WorkspaceList& active = folders.active;
    test::WorkspaceList& disabled = folders.disabled;
    QList<Outcome::Kind> outcomes;
    QList<QString> errors;
};

// The add-on lies on both sides with different contents, so the bytes tell which file ended up
// where. other.pak shows that only the selected name leaves the disabled list.
TEST_F(AddonFoldersTest, ActivateReplacesTheActiveFileOfThatNameAndRemovesTheDisabledOne) {
    put(active_folder, "map.pak", "old");
    put(disabled_folder, "map.pak", "new");
    put(disabled_folder, "other.pak", "other");
    ASSERT_TRUE(disabled.select("map.pak"));

    report(folders.activate());

    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(TempFolder::read_file(active_folder + "/map.pak"), "new");
    EXPECT_FALSE(QFile::exists(disabled_folder + "/map.pak"));
    // No refresh comes between the operation and these checks, so activate itself has to bring
    // both lists up to date.
    EXPECT_EQ(disabled.names(), QStringList({"other.pak"}));
    EXPECT_EQ(active.names(), QStringList({"map.pak"}));
    // The rename replaces nothing: it finds the old file there, which goes into the trash before
    // the rename is made again.
    EXPECT_EQ(fs.calls, QStringList({"rename " + disabled_folder + "/map.pak " + active_folder + "/map.pak",
                                     "trash " + active_folder + "/map.pak",
                                     "rename " + disabled_folder + "/map.pak " + active_folder + "/map.pak"}));
    // The entry is the path at which the replaced file now lies. Reading old from it shows that
    // the file was moved away whole and not overwritten.
    ASSERT_EQ(fs.trashed.size(), 1);
    EXPECT_EQ(TempFolder::read_file(fs.trashed[0]), "old");
}

// The way back takes its name from the selection in the active list. The disabled folder holds no
// file of that name, so nothing has to be replaced.
TEST_F(AddonFoldersTest, UnactivateMovesTheActiveAddOnBack) {
    put(active_folder, "map.pak", "on");
    ASSERT_TRUE(active.select("map.pak"));
    report(folders.unactivate());
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(TempFolder::read_file(disabled_folder + "/map.pak"), "on");
    EXPECT_TRUE(active.names().isEmpty());
    EXPECT_EQ(disabled.names(), QStringList({"map.pak"}));
}

// A pointer to a member function lets one test body run the different operations; they must share
// the signature that takes nothing and returns an Outcome.
struct NoSelectionCase {
    std::string name;
    Outcome (test::SelectedFolders::*operation)();
};

// The fixture already derives from ::testing::Test, so the parameter is added with
// WithParamInterface. TestWithParam would bring in Test a second time.
class NoSelectionTest : public AddonFoldersTest, public ::testing::WithParamInterface<NoSelectionCase> {};

// Both folders hold a file and both lists have names, so the missing selection is the only reason
// left to refuse.
TEST_P(NoSelectionTest, TouchesNoFileAndReportsTheFailure) {
    put(active_folder, "a.pak", "a");
    put(disabled_folder, "d.pak", "d");
    const QStringList before = snapshot(dir.path());

    // The inner parentheses are needed because a call binds tighter than the .* operator.
    const Outcome outcome = (folders.*GetParam().operation)();

    EXPECT_EQ(outcome.kind, Outcome::Kind::NothingSelected);
    // No recorded call means the operation stopped before it asked the file system for anything.
    // The snapshot also covers a change made without going through fs.
    EXPECT_TRUE(fs.calls.isEmpty());
    EXPECT_EQ(snapshot(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Operations, NoSelectionTest,
                         ::testing::Values(NoSelectionCase{"Activate", &test::SelectedFolders::activate},
                                           NoSelectionCase{"Unactivate", &test::SelectedFolders::unactivate},
                                           NoSelectionCase{"DeleteDisabled", &test::SelectedFolders::delete_disabled},
                                           NoSelectionCase{"DeleteActive", &test::SelectedFolders::delete_active}),
                         test::CaseName());

// Parameter of OddNameTest further down, which chooses the file name to try by name.
struct AnswerCase {
    std::string name;
    bool answer;
};

// The same name lies in both folders with different contents, so a deletion on the wrong side
// would be noticed.
TEST_F(AddonFoldersTest, DeleteDisabledDeletesTheSelectedDisabledAddOn) {
    put(disabled_folder, "map.pak", "d");
    put(active_folder, "map.pak", "a");
    ASSERT_TRUE(disabled.select("map.pak"));

    report(folders.delete_disabled());

    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(QFile::exists(disabled_folder + "/map.pak"));
    EXPECT_TRUE(disabled.names().isEmpty());
    EXPECT_EQ(TempFolder::read_file(active_folder + "/map.pak"), "a");
    // The entry disabled/ shows that the folder stays when its last file is deleted.
    EXPECT_EQ(snapshot(dir.path()), QStringList({"disabled/", "game/maps/map.pak=a"}));
}

TEST_F(AddonFoldersTest, DeleteActiveDeletesTheSelectedActiveAddOn) {
    put(active_folder, "map.pak", "a");
    ASSERT_TRUE(active.select("map.pak"));
    report(folders.delete_active());
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(QFile::exists(active_folder + "/map.pak"));
    EXPECT_TRUE(active.names().isEmpty());
}

// Something changed on the disk after the lists were read: the operation fails with the
// generic box, no add-on is lost, and the lists stay as they were.
struct StaleCase {
    std::string name;
    // Works directly on the disk after the lists were read, so they still name what was there
    // before. The disabled folder comes first and the active one second; both are strings, so a
    // swap would compile.
    std::function<void(const QString& disabled, const QString& active)> change;
    Outcome (test::SelectedFolders::*operation)();
    QString message;  // "<d>" and "<a>" stand for the two folders
    // The whole tree in the form and order of snapshot, so disabled comes before game.
    QStringList expected_files;
};

class StaleListTest : public AddonFoldersTest, public ::testing::WithParamInterface<StaleCase> {};

// map.pak is the file operated on and keep.pak a bystander in the active folder. The names are
// saved before the change because a failed operation must leave the lists alone even where they no
// longer match the disk.
TEST_P(StaleListTest, FailsWithTheFileNamedAndLosesNothing) {
    put(disabled_folder, "map.pak", "d");
    put(active_folder, "keep.pak", "k");
    ASSERT_TRUE(disabled.select("map.pak"));
    const QStringList disabled_names = disabled.names();
    const QStringList active_names = active.names();

    // No refresh may follow the change: it would bring the lists in line with the disk, and the
    // case would no longer be about a stale list.
    GetParam().change(disabled_folder, active_folder);
    report((folders.*GetParam().operation)());

    // Stops the test here if there is no message, since the next line reads the first one.
    ASSERT_EQ(errors.size(), 1);
    // GetParam gives a const reference and replace changes a string in place, so the message is
    // copied first.
    EXPECT_EQ(errors[0], QString(GetParam().message).replace("<d>", disabled_folder).replace("<a>", active_folder));
    EXPECT_EQ(disabled.names(), disabled_names);
    EXPECT_EQ(active.names(), active_names);
    EXPECT_EQ(snapshot(dir.path()), GetParam().expected_files);
}

// In ActiveFolderGone only game/maps is removed, so game is left empty and appears as game/. In
// TargetIsAFolder the folder in the way stays where it is and is not moved to the trash as a file
// would be.
INSTANTIATE_TEST_SUITE_P(
    Changes, StaleListTest,
    ::testing::Values(
        StaleCase{"SourceGoneBeforeActivate", [](const QString& d, const QString&) { QFile::remove(d + "/map.pak"); },
                  &test::SelectedFolders::activate, "File not found: <d>/map.pak", {"disabled/", "game/maps/keep.pak=k"}},
        StaleCase{"SourceGoneBeforeDelete", [](const QString& d, const QString&) { QFile::remove(d + "/map.pak"); },
                  &test::SelectedFolders::delete_disabled, "File not found: <d>/map.pak", {"disabled/", "game/maps/keep.pak=k"}},
        StaleCase{"ActiveFolderGone", [](const QString&, const QString& a) { QDir(a).removeRecursively(); },
                  &test::SelectedFolders::activate,
                  "Cannot move <d>/map.pak to <a>/map.pak: the folder <a> does not exist.",
                  {"disabled/map.pak=d", "game/"}},
        StaleCase{"TargetIsAFolder", [](const QString&, const QString& a) { QDir(a).mkdir("map.pak"); },
                  &test::SelectedFolders::activate, "Cannot move <d>/map.pak to <a>/map.pak: <a>/map.pak is a folder, not a file.",
                  {"disabled/map.pak=d", "game/maps/keep.pak=k", "game/maps/map.pak/"}},
        StaleCase{"SourceReplacedByAFolder",
                  [](const QString& d, const QString&) {
                      // The file has to go first, since mkdir fails where an entry of that name
                      // exists. The name in the list still matches afterwards, but it now belongs
                      // to a folder.
                      QFile::remove(d + "/map.pak");
                      QDir(d).mkdir("map.pak");
                  },
                  &test::SelectedFolders::activate, "Cannot move <d>/map.pak: it is a folder, not a file.",
                  {"disabled/map.pak/", "game/maps/keep.pak=k"}}),
    test::CaseName());

TEST_F(AddonFoldersTest, AFailedDeleteOfTheSourceLeavesTheFileInBothFolders) {
    put(disabled_folder, "map.pak", "d");
    ASSERT_TRUE(disabled.select("map.pak"));
    // EXDEV is the error rename gives between two file systems. The move then falls back to a copy
    // followed by deleting the source, and the second failure strikes that deletion.
    fs.fail(Step::Rename, 1, EXDEV);
    fs.fail(Step::Remove, 1, EACCES);
    report(folders.activate());
    ASSERT_EQ(errors.size(), 1);
    // The form of arg with two arguments fills both places in one pass, so a percent sign inside a
    // folder path is not taken for another place.
    EXPECT_EQ(errors[0], QString("Copied %1/map.pak to %2/map.pak, but cannot delete %1/map.pak: permission denied. "
                                       "The file is now in both folders.")
                                   .arg(disabled_folder, active_folder));
    EXPECT_EQ(snapshot(dir.path()), QStringList({"disabled/map.pak=d", "game/maps/map.pak=d"}));
}

class OddNameTest : public AddonFoldersTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(OddNameTest, IsMovedAndDeletedLikeAnyOther) {
    // These names are legal on Unix but would go wrong in a shell, as an option, or where a
    // backslash counts as a separator. The last branch takes NonAscii; its b and e are written as
    // escapes because a hex escape swallows the hex digits that follow it.
    const QString name = QString::fromStdString(GetParam().name == "Space"         ? "my map.pak"
                                                : GetParam().name == "Backslash"   ? "a\\..\\..\\b.pak"
                                                : GetParam().name == "Quotes"      ? "say \"hi\" it's.pak"
                                                : GetParam().name == "LeadingDash" ? "-rf"
                                                : GetParam().name == "Shell"       ? "$(touch x);`y`|z*.pak"
                                                                                   : "\xc3\xbc\x62\x65r \xe6\x97\xa5.pak");
    // One file goes the whole round: activated, moved back, deleted. It is selected anew before
    // each operation, in the list that has just received it and without a refresh, so the odd name
    // must also have reached that list unchanged.
    put(disabled_folder, name, "contents");
    ASSERT_TRUE(disabled.select(name));
    report(folders.activate());
    EXPECT_EQ(snapshot(dir.path()), QStringList({"disabled/", "game/maps/" + name + "=contents"}));
    ASSERT_TRUE(active.select(name));
    report(folders.unactivate());
    EXPECT_EQ(snapshot(dir.path()), QStringList({"disabled/" + name + "=contents", "game/maps/"}));
    ASSERT_TRUE(disabled.select(name));
    report(folders.delete_disabled());
    EXPECT_EQ(snapshot(dir.path()), QStringList({"disabled/", "game/maps/"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Names, OddNameTest,
                         ::testing::Values(AnswerCase{"Space", true}, AnswerCase{"Backslash", true}, AnswerCase{"Quotes", true},
                                           AnswerCase{"LeadingDash", true}, AnswerCase{"Shell", true},
                                           AnswerCase{"NonAscii", true}),
                         test::CaseName());

TEST_F(AddonFoldersTest, ShowTypeFoldersSetsBothListsAndKeepsAListWhoseFolderIsMissing) {
    const QString other = dir.make_folder("other");
    // The setting ends in a slash while the folder is expected without one, so the list has to
    // drop it.
    settings.set(SettingsField::Type2Folder, other + "/");
    settings.set(SettingsField::Type3Folder, dir.path() + "/missing");
    folders.show_type_folders(2);
    EXPECT_EQ(active.folder(), other);
    EXPECT_EQ(disabled.folder(), disabled_folder);
    // Type 3 names a folder that does not exist. The active list stays on the folder of type 2 and
    // does not go empty.
    folders.show_type_folders(3);
    EXPECT_EQ(active.folder(), other);
    EXPECT_TRUE(errors.isEmpty());
}

// Launch starts only a full application path of the settings (launch_game_test.cpp has the
// paths): a game file named without a folder is not run, even where it lies in the working folder.
TEST_F(AddonFoldersTest, AnExistingGameFileNamedWithoutAFolderIsNotRun) {
    TempFolder::write_file(dir.file("start game"), "#!/bin/sh\n");
    // With this as the working folder the bare name would lead to the file just written, so the
    // refusal cannot come from a missing file.
    const test::ScopedWorkingFolder cwd(dir.path());
    settings.set(SettingsField::ApplicationPath, "start game");
    report(launch_game(settings.application_path(), starter));
    EXPECT_TRUE(starter.started.isEmpty());
    // Exactly one outcome has been reported so far. The second launch appends to the same list, so
    // this check has to come before it.
    EXPECT_EQ(outcomes, QList<Outcome::Kind>({Outcome::Kind::Failed}));

    // The same file again, now by its full path: only the form of the path differs from the
    // refused start.
    settings.set(SettingsField::ApplicationPath, QDir(dir.path()).filePath("start game"));
    report(launch_game(settings.application_path(), starter));
    ASSERT_EQ(starter.started.size(), 1);
    EXPECT_EQ(starter.started[0].program, QDir(dir.path()).filePath("start game"));
    EXPECT_TRUE(starter.started[0].arguments.isEmpty());
    EXPECT_EQ(starter.started[0].style, WindowStyle::Minimized);
}

}  // namespace
}  // namespace kitvane
