// Real names and real files under the add-on operations: names that are not valid UTF-8 beside
// their replacement-character twins, long info file names, pipes where files are expected,
// stale temporary files of a cut-off move, and lists that have no folder yet.
#include "addons/addon_folders.h"
#include "support/selectable_list.h"
#include "addons/info_pane.h"
#include "addons/install.h"
#include "addons/move_file.h"
#include "platform/path_bytes.h"
#include "records/open_files.h"
#include "support/case_name.h"
#include "support/child_process.h"
#include "support/fake_starter.h"
#include "support/print_qt.h"
#include "support/scoped_env.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"
#include "support/waits.h"

#include <QDir>
#include <QFile>
#include <QUtf8StringView>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kitvane {
namespace {

using test::inode_of;
using test::run_in_child;
using test::read_bytes_file;
using test::TempFolder;
using test::write_bytes_file;

SystemFileSystem system_fs;

// The two lists, the pane and the operations on a temporary folder of the test's own, with a
// home trash of its own.
class World {
public:
    World() {
        active_folder = dir.make_folder("active");
        disabled_folder = dir.make_folder("disabled");
        info_folder = dir.make_folder("info");
        (void)active.set_folder(active_folder);
        (void)disabled.set_folder(disabled_folder);
        pane.set_info_folder(info_folder + "/");
    }
    ~World() { test::remove_contents(path_bytes(dir.path())); }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static QByteArray bytes(const QString& folder, const QByteArray& name) { return path_bytes(folder) + '/' + name; }
    qsizetype info_files() const { return test::entries_of(path_bytes(info_folder)).size(); }
    void refresh() {
        active.refresh();
        disabled.refresh();
    }

    TempFolder dir;
    TempFolder home;
    QString data = home.make_folder(".local/share");
    test::ScopedEnv env{"XDG_DATA_HOME", QFile::encodeName(data)};
    QString active_folder, disabled_folder, info_folder;
    Settings settings;
    test::SelectedFolders folders{settings, system_fs};
    test::WorkspaceList& active = folders.active;
    test::WorkspaceList& disabled = folders.disabled;
    InfoPane pane{system_fs};
};

// ---- Names are bytes ----

const QByteArray kLatin = "caf\xe9.pak";           // Windows-1252, not UTF-8
const QByteArray kTwin = "caf\xef\xbf\xbd.pak";    // a file really named with U+FFFD

struct TwinCase {
    std::string name;
    QByteArray picked;
    std::string operation;  // "activate", "delete" or "info"
};

class TwinNamesTest : public ::testing::TestWithParam<TwinCase> {};

// Each operation acts on the file picked, told by its inode, and leaves its twin alone.
TEST_P(TwinNamesTest, EachOperationActsOnThePickedFile) {
    const TwinCase& c = GetParam();
    World w;
    const QByteArray other = c.picked == kLatin ? kTwin : kLatin;
    write_bytes_file(World::bytes(w.disabled_folder, kLatin), "latin");
    write_bytes_file(World::bytes(w.disabled_folder, kTwin), "twin");
    w.refresh();
    const auto picked_inode = inode_of(World::bytes(w.disabled_folder, c.picked));
    const auto other_inode = inode_of(World::bytes(w.disabled_folder, other));
    ASSERT_EQ(w.disabled.names().size(), 2);
    EXPECT_EQ(shown_text(w.disabled.names().at(0)), shown_text(w.disabled.names().at(1)));
    ASSERT_TRUE(w.disabled.select(path_text(c.picked)));

    if (c.operation == "activate") {
        ASSERT_TRUE(w.folders.activate()) << w.folders.activate().status.message().toStdString();
        EXPECT_EQ(inode_of(World::bytes(w.active_folder, c.picked)), picked_inode);
        EXPECT_EQ(inode_of(World::bytes(w.disabled_folder, c.picked)), 0u);
        EXPECT_EQ(w.active.names(), QStringList{path_text(c.picked)});
    } else if (c.operation == "delete") {
        ASSERT_TRUE(w.folders.delete_disabled());
        EXPECT_EQ(inode_of(World::bytes(w.disabled_folder, c.picked)), 0u);
        EXPECT_EQ(inode_of(path_bytes(w.data) + "/Trash/files/" + c.picked), picked_inode);
        EXPECT_TRUE(read_bytes_file(path_bytes(w.data) + "/Trash/info/" + c.picked + ".trashinfo")
                        .contains("/" + c.picked.toPercentEncoding() + "\n"));
    } else {
        w.pane.show_info(w.disabled.selection());
        ASSERT_TRUE(test::read_shown(w.pane));
        w.pane.set_notes("notes of the picked one");
        w.pane.flush();
        const QByteArray info = World::bytes(w.info_folder, c.picked + ".ADF");
        EXPECT_EQ(read_bytes_file(info), "50,\"notes of the picked one\"\r\n");
        EXPECT_EQ(inode_of(World::bytes(w.info_folder, other + ".ADF")), 0u);
        EXPECT_EQ(w.info_files(), 1);  // no stand-in left
        EXPECT_EQ(w.pane.pane_caption(), " Addon Info - caf\uFFFD.pak");
        w.pane.erase_info(w.disabled.selection(), w.active.selection());  // deletes it, then writes the default again
        ASSERT_TRUE(test::read_shown(w.pane));
        w.pane.flush();
        EXPECT_EQ(read_bytes_file(info), "50,\"NO INFO\"\r\n");
        EXPECT_EQ(w.info_files(), 1);
    }
    // The twin is where it was, untouched.
    EXPECT_EQ(inode_of(World::bytes(w.disabled_folder, other)), other_inode);
    EXPECT_EQ(read_bytes_file(World::bytes(w.disabled_folder, other)), other == kLatin ? "latin" : "twin");
    EXPECT_EQ(open_record_files(), 0);
}

INSTANTIATE_TEST_SUITE_P(Twins, TwinNamesTest,
                         ::testing::Values(TwinCase{"ActivateLatin1", kLatin, "activate"},
                                           TwinCase{"ActivateTwin", kTwin, "activate"},
                                           TwinCase{"DeleteLatin1", kLatin, "delete"},
                                           TwinCase{"DeleteTwin", kTwin, "delete"},
                                           TwinCase{"InfoLatin1", kLatin, "info"},
                                           TwinCase{"InfoTwin", kTwin, "info"}),
                         test::CaseName());

// ---- Long names ----

struct LongInfoCase {
    std::string name;
    int length;           // of the add-on's name, in bytes
    bool plain;           // the info file is the name and ".ADF"
    QByteArray filler;    // what the name is made of
};

class LongInfoNameTest : public ::testing::TestWithParam<LongInfoCase> {};

TEST_P(LongInfoNameTest, EveryNameHasAStableInfoFileThatFits) {
    const LongInfoCase& c = GetParam();
    QByteArray name_bytes;
    while (name_bytes.size() + c.filler.size() <= c.length - 4)
        name_bytes += c.filler;
    name_bytes += QByteArray(c.length - 4 - name_bytes.size(), 'x') + ".pak";
    ASSERT_EQ(name_bytes.size(), c.length);
    const QString name = path_text(name_bytes);

    const QByteArray info_name = path_bytes(info_file_name(name));
    EXPECT_LE(info_name.size(), 255);
    EXPECT_TRUE(info_name.endsWith(".ADF"));
    EXPECT_EQ(info_name == name_bytes + ".ADF", c.plain);
    EXPECT_EQ(info_file_name(name), info_file_name(name));
    // The cut never splits a character: the name's start shows without replacement characters.
    if (!c.plain && QUtf8StringView(name_bytes).isValidUtf8()) {
        EXPECT_FALSE(shown_text(path_text(info_name)).contains(QChar(0xFFFD)));
    }
    // Another long name that begins alike has another info file.
    QByteArray sibling = name_bytes;
    sibling[sibling.size() - 5] = 'y';
    EXPECT_NE(info_file_name(path_text(sibling)), info_file_name(name));

    // Read, save and erase all use it, on a real disk.
    World w;
    write_bytes_file(World::bytes(w.disabled_folder, name_bytes), "x");
    w.refresh();
    ASSERT_TRUE(w.disabled.select(name));
    w.pane.show_info(w.disabled.selection());
    ASSERT_TRUE(test::read_shown(w.pane));
    w.pane.set_notes("kept");
    w.pane.flush();
    const QByteArray info = World::bytes(w.info_folder, info_name);
    EXPECT_EQ(read_bytes_file(info), "50,\"kept\"\r\n");
    w.pane.show_info(w.active.selection());  // nothing selected there: nothing changes
    ASSERT_TRUE(test::read_shown(w.pane));
    InfoPane again(system_fs);
    again.set_info_folder(w.info_folder + "/");
    again.show_info(w.disabled.selection());
    ASSERT_TRUE(test::read_shown(again));
    EXPECT_EQ(again.notes(), "kept");
    again.erase_info(w.disabled.selection(), w.active.selection());
    ASSERT_TRUE(test::read_shown(again));
    again.flush();
    EXPECT_EQ(read_bytes_file(info), "50,\"NO INFO\"\r\n");
    EXPECT_EQ(w.info_files(), 1);
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongInfoNameTest,
                         ::testing::Values(LongInfoCase{"Ascii251", 251, true, "m"},
                                           LongInfoCase{"Ascii252", 252, false, "m"},
                                           LongInfoCase{"Ascii255", 255, false, "m"},
                                           LongInfoCase{"TwoByteCharacters255", 255, false, "\xc3\xa9"},
                                           LongInfoCase{"ThreeByteCharacters254", 254, false, "\xe2\x82\xac"},
                                           LongInfoCase{"NotUtf8_253", 253, false, "\xe9"}),
                         test::CaseName());

// ---- Pipes where files are expected ----

struct PipeCase {
    std::string name;
    // Puts a pipe somewhere in the world and runs the operation; returns whether the operation
    // ended with the failure its rule gives.
    std::function<bool(World&)> run;
    QString pipe;  // where the pipe stands, under the world's folder
    bool child_threads = false;  // the operation starts threads in the child
};

class PipeTest : public ::testing::TestWithParam<PipeCase> {};

// Each operation runs in a child process under a watchdog: one that would wait for a writer
// on the pipe fails instead of hanging the test.
TEST_P(PipeTest, FailsAtOnceAndLeavesThePipe) {
#if defined(__SANITIZE_THREAD__)
    if (GetParam().child_threads)
        GTEST_SKIP() << "ThreadSanitizer does not follow threads started in a child of a process that has threads";
#endif
    World w;
    TempFolder::write_file(w.disabled_folder + "/map.pak", "map");
    w.refresh();
    ASSERT_TRUE(w.disabled.select("map.pak"));
    const QByteArray pipe = path_bytes(w.dir.path() + "/" + GetParam().pipe);

    const std::optional<int> code = run_in_child([&] {
        (void)::unlink(pipe.constData());  // a pipe in place of a listed file
        test::make_fifo(pipe);
        return GetParam().run(w) ? 0 : 1;
    });

    ASSERT_TRUE(code.has_value()) << "the operation blocked on the pipe";
    EXPECT_EQ(*code, 0);
    EXPECT_TRUE(test::is_fifo(pipe));
}

bool failed_as_no_file(const Outcome& outcome) {
    return outcome.kind == Outcome::Kind::Failed && outcome.status.message().contains("is not a regular file");
}

INSTANTIATE_TEST_SUITE_P(
    Places, PipeTest,
    ::testing::Values(
        PipeCase{"ActivateAPipeListedAsAFile", [](World& w) { return failed_as_no_file(w.folders.activate()); },
                 "disabled/map.pak"},
        PipeCase{"ActivateOntoAPipe", [](World& w) { return failed_as_no_file(w.folders.activate()); },
                 "active/map.pak"},
        PipeCase{"DeleteAPipeListedAsAFile", [](World& w) { return failed_as_no_file(w.folders.delete_disabled()); },
                 "disabled/map.pak"},
        PipeCase{"InstallAPipe",
                 [](World& w) {
                     const InstallResult r = install(w.dir.file("download.pak"), "download.pak", w.active_folder, system_fs);
                     return !r.status && r.status.message().contains("is not a regular file") &&
                            !QFile::exists(w.active_folder + "/download.pak");
                 },
                 "download.pak"},
        PipeCase{"InfoFileIsAPipe",
                 [](World& w) {
                     // A pane of the child's own: the threads of one made before the fork are
                     // not in the child.
                     SystemFileSystem fs;
                     InfoPane pane(fs);
                     pane.set_info_folder(w.pane.info_folder());
                     pane.show_info(w.disabled.selection());
                     // The parent's event loop is not the child's to run: the read's answer is
                     // handed over by delivering what is posted to this thread.
                     const QDeadlineTimer deadline(std::chrono::seconds(20));
                     while (pane.loading() && !deadline.hasExpired()) {
                         QCoreApplication::sendPostedEvents();
                         QThread::msleep(1);
                     }
                     if (pane.loading())
                         return false;
                     pane.set_notes("typed");
                     return pane.rating() == 50 && pane.notes() == "typed" && open_record_files() == 0;
                 },
                 "info/map.pak.ADF", true}),
    test::CaseName());

// ---- Stale temporary files of a cut-off move ----

TEST(StaleTemporaryTest, ReadingAFolderRemovesOnlyOurOwnStaleFiles) {
    TempFolder dir;
    const QString dead = QString::number(test::ended_process_id());
    const QString alive = QString::number(::getpid());
    struct Entry {
        QString name;
        bool stays;
    };
    const std::vector<Entry> entries = {
        {".kitvane-move-" + dead + "-k3j9x", false},   // its move was cut off
        {".kitvane-move-" + alive + "-k3j9x", true},   // a running move owns it
        {".kitvane-move-k3j9x", true},                 // an earlier version's, written just now
        {".kitvane-move-" + dead + "-k3j9x.bak", true},
        {".kitvane-moves-" + dead + "-k3j9x", true},
        {"kitvane-move-" + dead + "-k3j9x", true},     // not hidden: an add-on
        {"map.pak", true},
    };
    for (const Entry& e : entries)
        dir.write(e.name, "x");
    test::SelectableList list;
    ASSERT_TRUE(list.set_folder(dir.path()));
    for (const Entry& e : entries)
        EXPECT_EQ(dir.exists(e.name), e.stays) << e.name.toStdString();
    // Hidden names not of our pattern are add-ons like any other.
    EXPECT_EQ(list.names(), (QStringList{".kitvane-move-" + dead + "-k3j9x.bak", ".kitvane-moves-" + dead + "-k3j9x",
                                         "kitvane-move-" + dead + "-k3j9x", "map.pak"}));

    // Also when the folder is read again.
    dir.write(".kitvane-move-" + dead + "-zz", "x");
    list.refresh();
    EXPECT_FALSE(dir.exists(".kitvane-move-" + dead + "-zz"));
}

// A real move across two disks, killed during its copy: the temporary file it leaves goes with
// the next reading of the target folder, and the add-on is whole where it was.
TEST(StaleTemporaryTest, AMoveKilledDuringItsCopyLeavesNothingAfterTheNextListing) {
    TempFolder dir;
    test::SmallDisk disk(dir.file("disk"), 112 * 1024 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason().toStdString();
    const QString source = dir.make_folder("from") + "/big.pak";
    const QByteArray contents = QByteArray(64 * 1024 * 1024, 'b');
    TempFolder::write_file(source, contents);

    const pid_t child = ::fork();
    if (child == 0) {
        (void)move_file(source, disk.path() + "/big.pak", system_fs);
        ::_exit(0);
    }
    // Killed as soon as its temporary file is there.
    bool seen = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!seen && std::chrono::steady_clock::now() < deadline) {
        seen = !QDir(disk.path()).entryList({".kitvane-move-*"}, QDir::Files | QDir::Hidden).isEmpty();
        if (!seen)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(seen) << "the move ended before it could be killed";
    if (QFile::exists(disk.path() + "/big.pak"))
        GTEST_SKIP() << "the copy was whole before the kill";

    test::SelectableList list;
    ASSERT_TRUE(list.set_folder(disk.path()));
    EXPECT_TRUE(list.names().isEmpty());
    EXPECT_TRUE(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(TempFolder::read_file(source), contents);
}

// ---- Lists without a folder ----

TEST(NoFolderTest, AListShowsNoNamesBeforeAFolderIsSet) {
    TempFolder work;
    work.write("in the working folder.pak", "x");
    const test::ScopedWorkingFolder cwd(work.path());
    test::SelectableList list;
    EXPECT_TRUE(list.folder().isEmpty());
    EXPECT_TRUE(list.names().isEmpty());
    list.refresh();
    EXPECT_TRUE(list.names().isEmpty());
    EXPECT_FALSE(list.select("in the working folder.pak"));
}

struct NoFolderCase {
    std::string name;
    bool active_set;
    bool disabled_set;
    std::function<Outcome(test::SelectedFolders&)> run;
};

class NoFolderOperationTest : public ::testing::TestWithParam<NoFolderCase> {};

TEST_P(NoFolderOperationTest, SaysSoAndTouchesNothing) {
    const NoFolderCase& c = GetParam();
    TempFolder dir;
    const test::ScopedWorkingFolder cwd(dir.path());
    dir.write("map.pak", "in the working folder");
    const QString folder = dir.make_folder("folder");
    TempFolder::write_file(folder + "/map.pak", "in a folder");
    Settings settings;
    test::SelectedFolders folders(settings, system_fs);
    test::WorkspaceList& active = folders.active;
    test::WorkspaceList& disabled = folders.disabled;
    if (c.active_set) {
        ASSERT_TRUE(active.set_folder(folder));
    }
    if (c.disabled_set) {
        ASSERT_TRUE(disabled.set_folder(folder));
    }
    (void)active.select("map.pak");
    (void)disabled.select("map.pak");

    EXPECT_EQ(c.run(folders).kind, Outcome::Kind::NoFolder);
    EXPECT_EQ(dir.read("map.pak"), "in the working folder");
    EXPECT_EQ(TempFolder::read_file(folder + "/map.pak"), "in a folder");
}

INSTANTIATE_TEST_SUITE_P(
    Operations, NoFolderOperationTest,
    ::testing::Values(NoFolderCase{"ActivateWithNoFolders", false, false, [](test::SelectedFolders& f) { return f.activate(); }},
                      NoFolderCase{"ActivateIntoNoFolder", false, true, [](test::SelectedFolders& f) { return f.activate(); }},
                      NoFolderCase{"UnactivateIntoNoFolder", true, false, [](test::SelectedFolders& f) { return f.unactivate(); }},
                      NoFolderCase{"DeleteDisabled", true, false, [](test::SelectedFolders& f) { return f.delete_disabled(); }},
                      NoFolderCase{"DeleteActive", false, true, [](test::SelectedFolders& f) { return f.delete_active(); }},
                      NoFolderCase{"DeleteForGood", false, false,
                                   [](test::SelectedFolders& f) { return f.delete_disabled_for_good(); }}),
    test::CaseName());

}  // namespace
}  // namespace kitvane
