// The workspace's lists following their folders on real temporary folders, with Qt's event loop
// running and no window: changes made by other programs, bursts, idle time, our own moves, a
// watched folder that goes away, and the shown add-on vanishing.
#include "addons/workspace.h"
#include "records/open_files.h"
#include "settings/profile.h"
#include "support/case_name.h"
#include "support/fake_starter.h"
#include "support/print_qt.h"
#include "support/permission_checks.h"
#include "support/temp_folder.h"
#include "support/workspace_world.h"
#include "support/waits.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include <cmath>

namespace kitvane {
namespace {

using test::TempFolder;

// Long enough for the watcher to have acted on anything that happened before it.
constexpr int kSettleMs = 5000;
// The least time between two readings of a folder that keeps changing.
constexpr int kIntervalMs = int(FolderWatcher::kDefaultInterval.count());
// The watcher has nothing left to do once it has not refreshed a list for this long: more than
// its cool-down after a refresh of these small folders, and than a change takes to be heard.
constexpr int kQuietMs = 4 * kIntervalMs;

class FolderWatcherTest : public ::testing::Test, public test::WorkspaceWorld {
protected:
    void SetUp() override {
        TempFolder::write_file(disabled_folder + "/d1.pak", "d");
        TempFolder::write_file(active_folder + "/a1.pak", "a");
        ASSERT_NO_FATAL_FAILURE(save_last_start());
        ASSERT_FALSE(workspace.start_up().first_run);
        workspace.show_type(1);
        ASSERT_EQ(workspace.active_list().folder(), active_folder);
        ASSERT_EQ(workspace.disabled_list().folder(), disabled_folder);
        QObject::connect(&workspace, &Workspace::list_refreshed, [this] { last_refresh_.start(); });
    }
    void TearDown() override { EXPECT_EQ(open_record_files(), 0); }

    AddonList& list_of(const QString& folder) {
        return folder == active_folder ? workspace.active_list() : workspace.disabled_list();
    }
    // Refreshes the watcher made of `list` since the spy was made.
    static int refreshes_of(const QSignalSpy& spy, const AddonList& list) {
        int n = 0;
        for (const QList<QVariant>& call : spy)
            n += call.at(0).value<AddonList*>() == &list ? 1 : 0;
        return n;
    }
    // Waits until the list shows `names` (in the list's order) and the watcher has nothing left
    // to do: no list refreshed for a quiet spell, since the wait began.
    bool settles_on(const AddonList& list, QStringList names) {
        sort_addon_names(names);
        last_refresh_.start();
        return test::wait_until([&] { return list.names() == names && last_refresh_.elapsed() >= kQuietMs; },
                                std::chrono::milliseconds(kSettleMs));
    }
    bool settles() {
        last_refresh_.start();
        return test::wait_until([&] { return last_refresh_.elapsed() >= kQuietMs; }, std::chrono::milliseconds(kSettleMs));
    }
    bool select(AddonList& list, const QString& name) {
        return select_name(workspace.selection(&list == &workspace.active_list() ? Side::Active : Side::Disabled), name);
    }
    QString selection(AddonList& list) {
        return workspace.selected_name(&list == &workspace.active_list() ? Side::Active : Side::Disabled);
    }

    QElapsedTimer last_refresh_;  // since the watcher's last refresh, or the start of a wait
};

enum class Change { Create, Remove, Rename };

struct OutsideCase {
    std::string name;
    Change change;
    bool active;  // in the active folder, else in the disabled folder
};

class OutsideChangeTest : public FolderWatcherTest, public ::testing::WithParamInterface<OutsideCase> {};

TEST_P(OutsideChangeTest, ShowsInTheListWithoutAClickAndKeepsTheSelection) {
    const QString folder = GetParam().active ? active_folder : disabled_folder;
    AddonList& list = list_of(folder);
    const QString kept = GetParam().active ? "a1.pak" : "d1.pak";
    TempFolder::write_file(folder + "/b.pak", "b");
    ASSERT_TRUE(settles_on(list, QStringList({kept, "b.pak"})));
    ASSERT_TRUE(select(list, kept));
    QSignalSpy refreshed(&workspace, &Workspace::list_refreshed);

    QStringList expected;
    switch (GetParam().change) {
    case Change::Create:
        TempFolder::write_file(folder + "/C.pak", "c");
        expected = {kept, "b.pak", "C.pak"};
        break;
    case Change::Remove:
        ASSERT_TRUE(QFile::remove(folder + "/b.pak"));
        expected = {kept};
        break;
    case Change::Rename:
        ASSERT_TRUE(QFile::rename(folder + "/b.pak", folder + "/0.pak"));
        expected = {"0.pak", kept};
        break;
    }

    ASSERT_TRUE(settles_on(list, expected)) << list.names().join(' ').toStdString();
    EXPECT_EQ(selection(list), kept);
    EXPECT_EQ(refreshes_of(refreshed, list), 1);
    EXPECT_EQ(list.names(), list_addon_files(folder));
}

INSTANTIATE_TEST_SUITE_P(Changes, OutsideChangeTest,
                         ::testing::Values(OutsideCase{"CreateActive", Change::Create, true},
                                           OutsideCase{"CreateDisabled", Change::Create, false},
                                           OutsideCase{"RemoveActive", Change::Remove, true},
                                           OutsideCase{"RemoveDisabled", Change::Remove, false},
                                           OutsideCase{"RenameActive", Change::Rename, true},
                                           OutsideCase{"RenameDisabled", Change::Rename, false}),
                         test::CaseName());

TEST_F(FolderWatcherTest, ABurstOfAThousandFilesCostsTheRefreshesThePacingAllows) {
    QSignalSpy refreshed(&workspace, &Workspace::list_refreshed);
    constexpr int kFiles = 1000;
    constexpr int kPerStep = 20;
    // The files come in steps with the event loop running between them, as an unpacker's
    // writes would, so the watcher hears of the folder changing many times.
    QElapsedTimer burst;
    burst.start();
    for (int i = 0; i < kFiles; ++i) {
        TempFolder::write_file(disabled_folder + QStringLiteral("/unpacked%1.pak").arg(i, 4, 10, QLatin1Char('0')), "u");
        if (i % kPerStep == kPerStep - 1)
            QCoreApplication::processEvents();
    }
    const double lasted_ms = double(burst.elapsed());

    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace.disabled_list().names().size() == kFiles + 1; }, kSettleMs));
    ASSERT_TRUE(settles());
    const int refreshes = refreshes_of(refreshed, workspace.disabled_list());
    // At most one refresh at the first change, one per interval while changes keep coming, and
    // one after the last.
    const int bound = 2 + int(std::ceil(lasted_ms / double(kIntervalMs)));
    EXPECT_GE(refreshes, 1);
    EXPECT_LE(refreshes, bound) << "the burst lasted " << lasted_ms << " ms";
    EXPECT_EQ(refreshes_of(refreshed, workspace.active_list()), 0);
    EXPECT_EQ(workspace.disabled_list().names(), list_addon_files(disabled_folder));
}

TEST_F(FolderWatcherTest, AnIdleProgramRefreshesNothing) {
    TempFolder::write_file(active_folder + "/b.pak", "b");
    ASSERT_TRUE(settles_on(workspace.active_list(), QStringList({"a1.pak", "b.pak"})));
    QSignalSpy refreshed(&workspace, &Workspace::list_refreshed);
    QTest::qWait(5 * kIntervalMs);
    EXPECT_EQ(refreshed.size(), 0);
}

struct MoveCase {
    std::string name;
    bool activate;  // else unactivate
};

class OwnMoveTest : public FolderWatcherTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(OwnMoveTest, CostsOneRefreshOfEachListAndShowsWhatARereadShows) {
    for (const char* name : {"B.pak", "c.pak", "Z.pak"}) {
        TempFolder::write_file(disabled_folder + "/" + name, "x");
        TempFolder::write_file(active_folder + "/" + name, "x");
    }
    ASSERT_TRUE(settles_on(workspace.active_list(), list_addon_files(active_folder)));
    ASSERT_TRUE(settles_on(workspace.disabled_list(), list_addon_files(disabled_folder)));
    const bool activate = GetParam().activate;
    AddonList& from = activate ? workspace.disabled_list() : workspace.active_list();
    ASSERT_TRUE(select(from, "c.pak"));
    QSignalSpy refreshed(&workspace, &Workspace::list_refreshed);

    const Outcome moved = workspace.move(activate ? Side::Disabled : Side::Active);
    ASSERT_TRUE(moved) << moved.status.message().toStdString();
    EXPECT_EQ(workspace.active_list().names(), list_addon_files(active_folder));
    EXPECT_EQ(workspace.disabled_list().names(), list_addon_files(disabled_folder));

    QTest::qWait(3 * kIntervalMs);
    ASSERT_TRUE(settles());
    EXPECT_EQ(refreshes_of(refreshed, workspace.active_list()), 1);
    EXPECT_EQ(refreshes_of(refreshed, workspace.disabled_list()), 1);
    EXPECT_EQ(workspace.active_list().names(), list_addon_files(active_folder));
    EXPECT_EQ(workspace.disabled_list().names(), list_addon_files(disabled_folder));
}

INSTANTIATE_TEST_SUITE_P(Moves, OwnMoveTest,
                         ::testing::Values(MoveCase{"Activate", true}, MoveCase{"Unactivate", false}),
                         test::CaseName());

enum class Away { Removed, Renamed, ReplacedByAFile, Unreadable };

struct GoneCase {
    std::string name;
    Away away;
    int error;  // what the list says of its folder meanwhile
};

class WatchedFolderGoneTest : public FolderWatcherTest, public ::testing::WithParamInterface<GoneCase> {};

// A shown folder that goes, or can no longer be read, empties its list, which says why; the
// list fills again when the folder is back, and is watched again.
TEST_P(WatchedFolderGoneTest, ShowsNothingSaysWhyAndFollowsTheFolderWhenItComesBack) {
    const Away away = GetParam().away;
    test::ScopedPermissionChecks checks;
    if (away == Away::Unreadable && !checks.active())
        GTEST_SKIP() << checks.reason().toStdString();
    AddonList& list = workspace.disabled_list();
    QSignalSpy errors(&list, &AddonList::folder_error_changed);
    const QString moved = dir.file("off-renamed");
    switch (away) {
    case Away::Removed:
        ASSERT_TRUE(QDir(disabled_folder).removeRecursively());
        break;
    case Away::Renamed:
        ASSERT_TRUE(QDir().rename(disabled_folder, moved));
        break;
    case Away::ReplacedByAFile:
        ASSERT_TRUE(QDir().rename(disabled_folder, moved));
        TempFolder::write_file(disabled_folder, "a file");
        break;
    case Away::Unreadable:
        ASSERT_TRUE(QFile::setPermissions(disabled_folder, QFileDevice::WriteOwner));
        break;
    }
    ASSERT_TRUE(settles_on(list, QStringList()));
    EXPECT_EQ(list.folder(), disabled_folder);
    EXPECT_EQ(list.folder_error(), GetParam().error);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(workspace.follower().status().kind,
              away == Away::Unreadable ? PaneStatus::Kind::FolderUnreadable : PaneStatus::Kind::FolderGone);
    EXPECT_EQ(workspace.follower().status().name, disabled_folder);
    if (away == Away::Renamed) {
        // Changes in the folder now elsewhere are not this list's.
        TempFolder::write_file(moved + "/elsewhere.pak", "e");
        QTest::qWait(3 * kIntervalMs);
        EXPECT_EQ(list.names(), QStringList());
    }

    switch (away) {
    case Away::Removed:
        ASSERT_TRUE(QDir().mkpath(disabled_folder));
        TempFolder::write_file(disabled_folder + "/back.pak", "b");
        break;
    case Away::ReplacedByAFile:
        ASSERT_TRUE(QFile::remove(disabled_folder));
        [[fallthrough]];
    case Away::Renamed:
        ASSERT_TRUE(QDir().rename(moved, disabled_folder));
        break;
    case Away::Unreadable:
        ASSERT_TRUE(QFile::setPermissions(disabled_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                               QFileDevice::ExeOwner));
        break;
    }
    ASSERT_TRUE(settles_on(list, list_addon_files(disabled_folder)));
    EXPECT_FALSE(list.names().isEmpty());
    EXPECT_EQ(list.folder_error(), 0);
    EXPECT_EQ(workspace.follower().status().kind, PaneStatus::Kind::StartUp);

    // And it is watched again.
    TempFolder::write_file(disabled_folder + "/later.pak", "l");
    ASSERT_TRUE(settles_on(list, list_addon_files(disabled_folder)));
    EXPECT_TRUE(list.names().contains("later.pak"));
}

INSTANTIATE_TEST_SUITE_P(Folders, WatchedFolderGoneTest,
                         ::testing::Values(GoneCase{"Removed", Away::Removed, ENOENT},
                                           GoneCase{"Renamed", Away::Renamed, ENOENT},
                                           GoneCase{"ReplacedByAFile", Away::ReplacedByAFile, ENOTDIR},
                                           GoneCase{"Unreadable", Away::Unreadable, EACCES}),
                         test::CaseName());

// A folder the system will not watch (here: one above the shown folder that may not be read;
// the same answer as when the system's limit of watched folders is reached): the status line
// says that its changes are not followed, until it can be watched again.
TEST_F(FolderWatcherTest, AFolderThatCannotBeWatchedIsSaidOnce) {
    test::ScopedPermissionChecks checks;
    if (!checks.active())
        GTEST_SKIP() << checks.reason().toStdString();
    const QString locked = dir.make_folder("locked");
    const QString maps = dir.make_folder("locked/maps");
    TempFolder::write_file(maps + "/m.pak", "m");
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    settings.set(SettingsField::Type2Folder, maps);
    QSignalSpy statuses(&workspace.follower(), &PaneFollower::status_changed);

    workspace.show_type(2);

    EXPECT_EQ(workspace.active_list().names(), QStringList({"m.pak"}));
    EXPECT_EQ(workspace.follower().status().kind, PaneStatus::Kind::NotFollowing);
    EXPECT_EQ(workspace.follower().status().name, locked);
    EXPECT_EQ(statuses.size(), 1);
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    workspace.show_type(2);
    EXPECT_EQ(workspace.follower().status().kind, PaneStatus::Kind::StartUp);
}

// The info folder set to an add-on folder: its info files are not add-ons of that list, and a
// click on an add-on there makes no info file of an info file.
TEST_F(FolderWatcherTest, InfoFilesInTheInfoFolderAreNotAddOns) {
    ASSERT_TRUE(workspace.set_info_folder(disabled_folder + "/"));
    ASSERT_TRUE(select(workspace.disabled_list(), "d1.pak"));
    workspace.pick(Side::Disabled);
    ASSERT_TRUE(test::read_shown(workspace.info_pane()));
    workspace.info_pane().flush();
    ASSERT_TRUE(QFile::exists(disabled_folder + "/d1.pak.ADF"));
    ASSERT_TRUE(settles());
    QTest::qWait(3 * kIntervalMs);
    ASSERT_TRUE(settles());
    EXPECT_EQ(workspace.disabled_list().names(), QStringList({"d1.pak"}));
    // The same name in another folder is an add-on like any other.
    TempFolder::write_file(active_folder + "/x.ADF", "x");
    ASSERT_TRUE(settles_on(workspace.active_list(), QStringList({"a1.pak", "x.ADF"})));
    // Another info folder gives the list its files back.
    ASSERT_TRUE(workspace.set_info_folder(info_folder));
    EXPECT_EQ(workspace.disabled_list().names(), QStringList({"d1.pak", "d1.pak.ADF"}));
}

TEST_F(FolderWatcherTest, AFolderShownAgainAfterItCameBackIsWatchedAgain) {
    ASSERT_TRUE(QDir(active_folder).removeRecursively());
    ASSERT_TRUE(settles());
    ASSERT_TRUE(QDir().mkpath(active_folder));
    workspace.show_type(1);
    TempFolder::write_file(active_folder + "/new.pak", "n");
    ASSERT_TRUE(settles_on(workspace.active_list(), QStringList({"new.pak"})));
}

TEST_F(FolderWatcherTest, TheShownAddOnVanishingKeepsThePaneAndWritesNothingUntilTheUserChangesIt) {
    ASSERT_TRUE(select(workspace.active_list(), "a1.pak"));
    workspace.pick(Side::Active);
    ASSERT_TRUE(test::read_shown(workspace.info_pane()));
    workspace.info_pane().set_notes("mine");
    workspace.info_pane().flush();
    const QByteArray info = TempFolder::read_file(info_folder + "a1.pak.ADF");
    ASSERT_TRUE(QFile::remove(info_folder + "a1.pak.ADF"));
    QSignalSpy shown(&workspace.info_pane(), &InfoPane::shown_addon_changed);

    ASSERT_TRUE(QFile::remove(active_folder + "/a1.pak"));
    ASSERT_TRUE(settles_on(workspace.active_list(), QStringList()));

    EXPECT_TRUE(selection(workspace.active_list()).isEmpty());
    EXPECT_EQ(workspace.info_pane().shown_addon(), QString("a1.pak"));
    EXPECT_EQ(workspace.info_pane().notes(), "mine");
    EXPECT_EQ(shown.size(), 0);
    EXPECT_EQ(QDir(info_folder).entryList(QDir::Files), QStringList());

    workspace.info_pane().set_notes("mine!");
    workspace.info_pane().flush();
    EXPECT_EQ(QDir(info_folder).entryList(QDir::Files), QStringList({"a1.pak.ADF"}));
    EXPECT_NE(TempFolder::read_file(info_folder + "a1.pak.ADF"), info);
}


// Ordering by date or size and F5 read the files' dates and sizes away from the window's thread:
// the rows take the order when they come, F5 reads them again (a file changed in place changes
// no folder, so only F5 shows it), and a drop of files shows them without a reading of the
// folders on the spot.
struct KeyedOrderCase {
    std::string name;
    SortOrder order;
    QStringList first;  // the rows once ordered
    QStringList after;  // the rows after b.pak became the newest and largest, and F5
};

const KeyedOrderCase kKeyedOrderCases[] = {
    {"NewestFirst", SortOrder::Modified, {"c.pak", "b.pak", "a1.pak"}, {"b.pak", "c.pak", "a1.pak"}},
    {"LargestFirst", SortOrder::Size, {"c.pak", "b.pak", "a1.pak"}, {"b.pak", "c.pak", "a1.pak"}},
};

class KeyedOrderTest : public FolderWatcherTest, public ::testing::WithParamInterface<KeyedOrderCase> {
protected:
    static void stamp(const QString& path, int size, long when) {
        TempFolder::write_file(path, QByteArray(size, 'x'));
        const timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }
};

TEST_P(KeyedOrderTest, RowsTakeTheOrderWhenTheKeysComeAndF5ReadsThemAgain) {
    const KeyedOrderCase& c = GetParam();
    AddonList& active = workspace.active_list();
    ASSERT_NO_FATAL_FAILURE(stamp(active_folder + "/a1.pak", 10, 1'000'000));
    ASSERT_NO_FATAL_FAILURE(stamp(active_folder + "/b.pak", 20, 2'000'000));
    ASSERT_NO_FATAL_FAILURE(stamp(active_folder + "/c.pak", 30, 3'000'000));
    ASSERT_TRUE(settles_on(active, QStringList({"a1.pak", "b.pak", "c.pak"})));
    ASSERT_TRUE(select(active, "b.pak"));

    workspace.set_sort(c.order);
    EXPECT_EQ(active.sort(), c.order);
    ASSERT_TRUE(test::wait_until([&] { return active.names() == c.first; })) << active.names().join(' ').toStdString();
    EXPECT_EQ(selection(active), QString("b.pak"));
    EXPECT_EQ(active.row_of("a1.pak"), 2);

    ASSERT_NO_FATAL_FAILURE(stamp(active_folder + "/b.pak", 40, 4'000'000));
    workspace.read_again();
    ASSERT_TRUE(test::wait_until([&] { return active.names() == c.after; })) << active.names().join(' ').toStdString();
    EXPECT_EQ(selection(active), QString("b.pak"));
    EXPECT_EQ(active.row_of("b.pak"), 0);

    // Back to names: at once, nothing to read.
    workspace.set_sort(SortOrder::Name);
    EXPECT_EQ(active.names(), QStringList({"a1.pak", "b.pak", "c.pak"}));
}

INSTANTIATE_TEST_SUITE_P(Orders, KeyedOrderTest, ::testing::ValuesIn(kKeyedOrderCases), test::CaseName());

}  // namespace
}  // namespace kitvane
