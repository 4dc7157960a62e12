// A batch of add-ons moved on one disk while the disk holds something the batch did not expect:
// a name taken in the other folder, a link among the names, a rename that fails part-way, a name
// taken again before the batch is taken back, and a few names of a large folder. Whatever
// happens, nothing is overwritten, the names not done are named, the rest is done, and both
// lists (checked by QAbstractItemModelTester while they change) match a fresh reading of their
// folders.
#include "addons/workspace.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/program_folder.h"
#include "settings/program_files.h"
#include "settings/profile.h"
#include "support/case_name.h"
#include "support/faulty_file_system.h"
#include "support/fake_starter.h"
#include "support/print_qt.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

namespace kitvane {
namespace {

using test::FaultyFileSystem;
using test::TempFolder;

struct BatchDiskCase {
    std::string name;
    QStringList selected;       // activated together
    int extra_files;            // more files in the disabled folder, never selected
    QString taken_in_target;    // a name that another file holds in the active folder already
    QString link;               // a selected name that is a symbolic link to a file elsewhere
    int failing_rename;         // the rename (counted from 1) that fails with EIO, or 0
    QString taken_before_undo;  // a name a new file takes in the disabled folder before the undo
    QStringList not_moved;      // the names the activate names as not done
    QStringList not_back;       // the names the undo names as not done
};

const BatchDiskCase kCases[] = {
    {"NameTakenInTheOtherFolder", {"a.pak", "c.pak", "f.pak"}, 0, "c.pak", "", 0, "", {}, {}},
    {"LinkAmongTheNames", {"a.pak", "b.pak", "e.pak"}, 0, "", "e.pak", 0, "", {}, {}},
    {"RenameFailsPartWay", {"a.pak", "b.pak", "c.pak", "d.pak"}, 0, "", "", 2, "", {"b.pak"}, {}},
    {"NameTakenAgainBeforeUndo", {"a.pak", "b.pak", "c.pak"}, 0, "", "", 0, "b.pak", {}, {"b.pak"}},
    {"FewOfALargeFolder", {"b.pak", "d.pak"}, 200, "d.pak", "", 0, "b.pak", {}, {"b.pak"}},
};

const QStringList kNames = {"a.pak", "b.pak", "c.pak", "d.pak", "e.pak", "f.pak"};

struct BatchDiskWorld {
    BatchDiskWorld()
        : disabled_folder(dir.make_folder("off")), active_folder(dir.make_folder("maps")), elsewhere(dir.make_folder("elsewhere")) {
        faulty.use_trash = true;
    }
    void start() {
        settings.set_from({"/g/game", disabled_folder, "Quake", "Maps", active_folder, "", "", "", "", "", ""});
        workspace = std::make_unique<Workspace>(settings, files, starter, faulty);
        QObject::connect(workspace.get(), &Workspace::step_done, [this](const std::shared_ptr<Step>& step) { steps.push_back(step); });
        workspace->show_type(1);
        for (const Side side : {Side::Disabled, Side::Active})
            testers.push_back(std::make_unique<QAbstractItemModelTester>(&workspace->list(side),
                                                                         QAbstractItemModelTester::FailureReportingMode::Fatal));
    }
    // Both lists hold what their folders hold, read afresh.
    void expect_lists_match_disk() const {
        EXPECT_EQ(workspace->list(Side::Disabled).names(), list_addon_files(disabled_folder));
        EXPECT_EQ(workspace->list(Side::Active).names(), list_addon_files(active_folder));
    }
    static QStringList failed_names(const Outcome& outcome) {
        QStringList names;
        for (const Outcome::Failure& failure : outcome.failures)
            names.push_back(failure.name);
        return names;
    }

    TempFolder home;
    test::ScopedEnv home_env{"HOME", QFile::encodeName(home.path())};
    test::ScopedEnv data_env{"XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/.local/share"))};
    TempFolder dir;
    QString disabled_folder, active_folder, elsewhere;
    FixedClock clock{QDate(2026, 12, 13)};
    ProgramFiles files{ProgramFolder(dir.path()), clock};
    Settings settings;
    test::FakeStarter starter;
    FaultyFileSystem faulty;
    std::unique_ptr<Workspace> workspace;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    std::vector<std::shared_ptr<Step>> steps;
};

class BatchDiskTest : public ::testing::TestWithParam<BatchDiskCase> {};

TEST_P(BatchDiskTest, LosesNothingAndListsMatchTheDisk) {
    const BatchDiskCase& c = GetParam();
    BatchDiskWorld world;
    for (const QString& name : kNames) {
        if (name == c.link) {
            TempFolder::write_file(world.elsewhere + "/" + name, "linked " + name.toUtf8());
            ASSERT_TRUE(QFile::link(world.elsewhere + "/" + name, world.disabled_folder + "/" + name));
        } else {
            TempFolder::write_file(world.disabled_folder + "/" + name, name.toUtf8());
        }
    }
    for (int i = 0; i < c.extra_files; ++i)
        TempFolder::write_file(world.disabled_folder + QStringLiteral("/x%1.pak").arg(i, 4, 10, QLatin1Char('0')), "x");
    if (!c.taken_in_target.isEmpty())
        TempFolder::write_file(world.active_folder + "/" + c.taken_in_target, "the map already there");
    if (c.failing_rename > 0)
        world.faulty.fail(FaultyFileSystem::Step::Rename, c.failing_rename, EIO);
    world.start();
    Workspace& workspace = *world.workspace;
    ASSERT_EQ(select_names(workspace.selection(Side::Disabled), c.selected), c.selected.size());

    const Outcome moved = workspace.move(Side::Disabled);
    EXPECT_EQ(BatchDiskWorld::failed_names(moved), c.not_moved);
    EXPECT_EQ(moved.count, c.selected.size() - c.not_moved.size());
    EXPECT_EQ(moved.ok(), c.not_moved.isEmpty());
    for (const QString& name : c.selected) {
        const bool went = !c.not_moved.contains(name);
        EXPECT_EQ(QFileInfo::exists(world.active_folder + "/" + name), went) << name.toStdString();
        // A name not moved keeps its file where it was, whole.
        EXPECT_EQ(QFileInfo(world.disabled_folder + "/" + name).exists(), !went) << name.toStdString();
        const QString now = (went ? world.active_folder : world.disabled_folder) + "/" + name;
        EXPECT_EQ(TempFolder::read_file(now), name == c.link ? "linked " + name.toUtf8() : name.toUtf8());
    }
    if (!c.link.isEmpty()) {
        EXPECT_TRUE(QFileInfo(world.active_folder + "/" + c.link).isSymLink());
    }
    world.expect_lists_match_disk();
    ASSERT_EQ(world.steps.size(), 1u);

    if (!c.taken_before_undo.isEmpty()) {
        TempFolder::write_file(world.disabled_folder + "/" + c.taken_before_undo, "a new file");
        workspace.list(Side::Disabled).refresh();  // as the folder watcher would
    }
    const Outcome back = world.steps.front()->take_back();
    EXPECT_EQ(BatchDiskWorld::failed_names(back), c.not_back);
    EXPECT_EQ(back.ok(), c.not_back.isEmpty());
    for (const QString& name : c.selected) {
        if (c.not_back.contains(name)) {
            // Neither file is given up: the new one stays, the moved one stays where it went.
            EXPECT_EQ(TempFolder::read_file(world.disabled_folder + "/" + name), "a new file");
            EXPECT_EQ(TempFolder::read_file(world.active_folder + "/" + name), name.toUtf8());
            continue;
        }
        EXPECT_EQ(TempFolder::read_file(world.disabled_folder + "/" + name), name == c.link ? "linked " + name.toUtf8() : name.toUtf8())
            << name.toStdString();
    }
    // The file the activate replaced is back in its place.
    if (!c.taken_in_target.isEmpty() && !c.not_back.contains(c.taken_in_target)) {
        EXPECT_EQ(TempFolder::read_file(world.active_folder + "/" + c.taken_in_target), "the map already there");
    }
    world.expect_lists_match_disk();
}

INSTANTIATE_TEST_SUITE_P(Disks, BatchDiskTest, ::testing::ValuesIn(kCases), test::CaseName());

}  // namespace
}  // namespace kitvane
