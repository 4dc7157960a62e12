// The workspace without any window: the start-up into it, the info folder text and its file,
// and the folder operations seen through the lists and the info pane.
#include "addons/workspace.h"
#include "records/open_files.h"
#include "settings/profile.h"
#include "support/case_name.h"
#include "support/child_process.h"
#include "support/fake_starter.h"
#include "support/permission_checks.h"
#include "support/print_qt.h"
#include "support/temp_folder.h"
#include "support/workspace_world.h"
#include "support/waits.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kitvane {
namespace {

using test::TempFolder;

// Prepares stored files in a temporary folder, mostly through save_last_start(), runs a start-up,
// text change, move or removal on them, and compares the workspace's state, its signals and the
// bytes left on disk. KVSET.KVD holds the info folder text as one quoted record, and much of the
// checking is about when that file is written and when it is left alone. A signal spy has to exist
// before the call it watches, since it records only what is emitted afterwards.
class WorkspaceTest : public ::testing::Test, public test::WorkspaceWorld {
protected:
    // GoogleTest calls this while the workspace is still alive, so a record file it keeps open is
    // counted before a destructor could close it.
    void TearDown() override { EXPECT_EQ(open_record_files(), 0); }
};

TEST_F(WorkspaceTest, ANormalStartLoadsTheProfileAndTheStoredInfoFolderWithoutRewritingIt) {
    save_last_start();
    const QByteArray stored = dir.read("KVSET.KVD");
    QSignalSpy changes(&workspace, &Workspace::info_folder_changed);

    const StartUpResult result = workspace.start_up();

    EXPECT_FALSE(result.first_run);
    EXPECT_EQ(result.type_to_show, 1);
    EXPECT_EQ(settings.type(1).folder, active_folder);
    EXPECT_EQ(workspace.info_folder(), info_folder);
    EXPECT_EQ(workspace.info_pane().info_folder(), info_folder);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(dir.read("KVSET.KVD"), stored);
}

TEST_F(WorkspaceTest, AFirstRunLeavesTheInfoFolderTextToTheWelcomeWindow) {
    const StartUpResult result = workspace.start_up();
    EXPECT_TRUE(result.first_run);
    EXPECT_EQ(workspace.info_folder(), kInitialInfoFolder);
    EXPECT_FALSE(dir.exists("KVSET.KVD"));
    EXPECT_EQ(dir.read("KitvaneUSRD.Dat"), "#2026-12-13#,\"J\"\r\n");
}

TEST_F(WorkspaceTest, EachChangeOfTheInfoFolderTextRewritesKvsetAndTheSameTextWritesNothing) {
    QSignalSpy changes(&workspace, &Workspace::info_folder_changed);
    ASSERT_TRUE(workspace.set_info_folder("/a/"));
    EXPECT_EQ(dir.read("KVSET.KVD"), "\"/a/\"\r\n");
    ASSERT_TRUE(workspace.set_info_folder("/a/b, \"c\"/"));
    // The record is one quoted field: the comma stays as it is and each inner quote is doubled, so
    // /a/b, "c"/ is stored as "/a/b, ""c""/" and a line end.
    EXPECT_EQ(dir.read("KVSET.KVD"), "\"/a/b, \"\"c\"\"/\"\r\n");
    EXPECT_EQ(changes.size(), 2);

    // With the file gone, a write of the same text would show by bringing it back; comparing bytes
    // could not tell.
    ASSERT_TRUE(QFile::remove(dir.file("KVSET.KVD")));
    ASSERT_TRUE(workspace.set_info_folder("/a/b, \"c\"/"));
    EXPECT_FALSE(dir.exists("KVSET.KVD"));
    EXPECT_EQ(changes.size(), 2);
}

TEST_F(WorkspaceTest, AFailedWriteOfKvsetIsReportedAndTheTextStillChanges) {
    // The folder "vanished" is never created, so the write fails without any change of
    // permissions, which a superuser would pass.
    const ProgramFiles vanished(ProgramFolder(dir.file("vanished")), clock);
    Workspace gone{settings, vanished, starter, fs};
    QSignalSpy failures(&gone, &Workspace::info_folder_not_written);
    const Status written = gone.set_info_folder("/x/");
    EXPECT_FALSE(written);
    EXPECT_EQ(gone.info_folder(), "/x/");
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0][0].toString(), written.message());
    EXPECT_TRUE(written.message().contains("KVSET.KVD")) << written.message().toStdString();
}

struct MoveCase {
    std::string name;
    bool activate;  // else unactivate
};

// WithParamInterface only adds the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from WorkspaceTest.
class WorkspaceMoveTest : public WorkspaceTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(WorkspaceMoveTest, RefreshesBothListsAndLeavesTheShownAddOnAsItWas) {
    save_last_start();
    TempFolder::write_file(disabled_folder + "/a.pak", "a");
    TempFolder::write_file(active_folder + "/b.pak", "b");
    ASSERT_FALSE(workspace.start_up().first_run);
    workspace.show_type(1);
    const bool activate = GetParam().activate;
    const Side from = activate ? Side::Disabled : Side::Active;
    const QString name = activate ? "a.pak" : "b.pak";
    ASSERT_TRUE(select_name(workspace.selection(from), name));
    workspace.pick(from);
    ASSERT_TRUE(test::read_shown(workspace.info_pane()));
    workspace.info_pane().set_notes("kept");
    workspace.info_pane().flush();
    const QByteArray info = TempFolder::read_file(info_folder + name + ".ADF");
    // Made after the pick, so that the signal of showing the add-on is not counted. The flush and
    // the read of the .ADF file also come before the move, so a difference found later is the
    // move's doing.
    QSignalSpy shown(&workspace.info_pane(), &InfoPane::shown_addon_changed);

    const Outcome moved = workspace.move(from);

    ASSERT_TRUE(moved) << moved.status.message().toStdString();
    const QStringList both{"a.pak", "b.pak"};
    EXPECT_EQ(workspace.active_list().names(), activate ? both : QStringList());
    EXPECT_EQ(workspace.disabled_list().names(), activate ? QStringList() : both);
    EXPECT_EQ(workspace.info_pane().shown_addon(), name);
    EXPECT_EQ(workspace.info_pane().notes(), "kept");
    EXPECT_EQ(shown.size(), 0);
    EXPECT_EQ(TempFolder::read_file(info_folder + name + ".ADF"), info);
    // The moved add-on is highlighted in its new list, nothing in the old one.
    EXPECT_EQ(workspace.selected_name(other_side(from)), name);
    EXPECT_TRUE(workspace.selected_name(from).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Moves, WorkspaceMoveTest,
                         ::testing::Values(MoveCase{"Activate", true}, MoveCase{"Unactivate", false}),
                         test::CaseName());

TEST_F(WorkspaceTest, AnUnreadableInfoFolderFileIsNotWrittenOver) {
    save_last_start();
    const QByteArray stored = dir.read("KVSET.KVD");
    ::chmod(QFile::encodeName(dir.file("KVSET.KVD")).constData(), 0200);
    QSignalSpy not_written(&workspace, &Workspace::info_folder_not_written);
    StartUpResult result;
    {
        // Mode 0200 stops the read only where permission checks apply to this process, so the test
        // is skipped where they cannot be had.
        test::ScopedPermissionChecks checks;
        if (!checks.active())
            GTEST_SKIP() << checks.reason().toStdString();
        result = workspace.start_up();
    }
    EXPECT_FALSE(result.first_run);
    EXPECT_EQ(result.unreadable_files.size(), 1);
    EXPECT_EQ(workspace.info_folder(), "");
    // Mode 0200 still allows writing, so unchanged bytes mean that the start-up held back, not
    // that it was stopped. No failure is signalled, as no write was tried.
    EXPECT_EQ(dir.read("KVSET.KVD"), stored);
    EXPECT_EQ(not_written.size(), 0);
    // The user's own change of the text is written as always.
    ASSERT_TRUE(workspace.set_info_folder(info_folder));
    EXPECT_EQ(dir.read("KVSET.KVD"), stored);
}

// What the start-up does with KVSET.KVD: the text it gives is written back, except where the
// file already holds exactly the record that would be written.
struct StoredInfoFolderCase {
    std::string name;
    QByteArray stored;     // {info}: the info folder of the test
    QString text;          // the info folder text it gives
    bool rewritten;
};

class StoredInfoFolderTest : public WorkspaceTest, public ::testing::WithParamInterface<StoredInfoFolderCase> {};

TEST_P(StoredInfoFolderTest, IsRewrittenOnlyWhereTheWriteWouldChangeIt) {
    save_last_start();
    const StoredInfoFolderCase& c = GetParam();
    // The rows are built before any fixture exists, so they carry {info} and the real folder is
    // put in here, on copies because the parameter is const.
    dir.write("KVSET.KVD", QByteArray(c.stored).replace("{info}", QFile::encodeName(info_folder)));
    const QString text = QString(c.text).replace("{info}", info_folder);
    // Equal bytes cannot show whether the file was rewritten, so the inode decides: a write is
    // expected to put a new file in its place. It is taken after the test's own write and before
    // the start-up.
    const auto inode = test::inode_of(QFile::encodeName(dir.file("KVSET.KVD")));
    QSignalSpy not_written(&workspace, &Workspace::info_folder_not_written);

    ASSERT_FALSE(workspace.start_up().first_run);

    EXPECT_EQ(workspace.info_folder(), text);
    EXPECT_EQ(dir.read("KVSET.KVD"), "\"" + text.toUtf8().replace("\"", "\"\"") + "\"\r\n");
    EXPECT_EQ(test::inode_of(QFile::encodeName(dir.file("KVSET.KVD"))) != inode, c.rewritten);
    EXPECT_EQ(not_written.size(), 0);
}

// A row counts as rewritten even where only the bytes differ and the text does not: a missing line
// end, missing quotes or a second record is enough. In WindowsLetters the single byte E9 is not
// valid UTF-8; it is read as é and goes back as the two bytes C3 A9.
INSTANTIATE_TEST_SUITE_P(
    Stored, StoredInfoFolderTest,
    ::testing::Values(StoredInfoFolderCase{"TheRecordItWouldGet", "\"{info}\"\r\n", "{info}", false},
                      StoredInfoFolderCase{"DoubledQuotes", "\"/a/\"\"b\"\"/\"\r\n", "/a/\"b\"/", false},
                      StoredInfoFolderCase{"NoLineEnd", "\"{info}\"", "{info}", true},
                      StoredInfoFolderCase{"WithoutQuotes", "{info}\r\n", "{info}", true},
                      StoredInfoFolderCase{"MoreAfterIt", "\"{info}\"\r\n\"/old/\"\r\n", "{info}", true},
                      StoredInfoFolderCase{"WindowsLetters", "\"/caf\xe9/\"\r\n", QStringLiteral("/caf\u00e9/"), true},
                      StoredInfoFolderCase{"Empty", "", "", true}),
    test::CaseName());

// A KVSET.KVD that holds the record but may not be written is written as ever, and its failure
// reported at the start.
TEST_F(WorkspaceTest, AStoredInfoFolderThatMayNotBeWrittenIsStillReportedAtTheStart) {
    save_last_start();
    ::chmod(QFile::encodeName(dir.file("KVSET.KVD")).constData(), 0444);
    QSignalSpy not_written(&workspace, &Workspace::info_folder_not_written);
    {
        test::ScopedPermissionChecks checks;
        if (!checks.active())
            GTEST_SKIP() << checks.reason().toStdString();
        ASSERT_FALSE(workspace.start_up().first_run);
    }
    EXPECT_EQ(workspace.info_folder(), info_folder);
    // The same bytes in a writable file cause no write, as the row TheRecordItWouldGet shows; here
    // the missing write permission alone leads to one reported failure, while the text is still
    // loaded.
    EXPECT_EQ(not_written.size(), 1);
}

TEST_F(WorkspaceTest, RemoveAllFilesNamesTheInfoFolderText) {
    save_last_start();
    ASSERT_FALSE(workspace.start_up().first_run);
    const ProgramFiles::RemoveResult removed = workspace.remove_all_files();
    ASSERT_TRUE(removed.status);
    // The start-up is needed first, so that the workspace holds the stored text: the message ends
    // with it although the file it came from is removed by the same call.
    EXPECT_TRUE(removed.message.endsWith(info_folder)) << removed.message.toStdString();
    EXPECT_FALSE(dir.exists("KVSET.KVD"));
    EXPECT_FALSE(dir.exists("KitvaneUSRD.Dat"));
}

}  // namespace
}  // namespace kitvane
