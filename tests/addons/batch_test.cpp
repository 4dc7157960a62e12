// Several add-ons selected at once and activated, unactivated or deleted on real folders (one
// disk): one step for them all, taken back and done again as one; a name whose file went away
// before the operation fails alone and is named, and stops none of the others.
#include "addons/workspace.h"
#include "support/case_name.h"
#include "support/print_qt.h"
#include "support/temp_folder.h"
#include "support/workspace_world.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace kitvane {
namespace {

using test::TempFolder;

struct BatchCase {
    std::string name;
    Side side;               // the list the names are selected in
    bool deletes;            // Delete rather than a move to the other list
    QStringList selected;    // selected, across the whole list
    QString vanished;        // a selected name whose file is gone before the operation ("" for none)
    QStringList left_after;  // the names left in the folder of `side`
    QStringList other_after; // the names in the other folder afterwards
};

const QStringList kDisabledNames = {"a.pak", "b.pak", "c.pak", "d.pak", "e.pak", "f.pak"};
const QStringList kActiveNames = {"m1.pak", "m2.pak", "m3.pak"};

const BatchCase kBatchCases[] = {
    {"ActivateAcrossTheList", Side::Disabled, false, {"a.pak", "c.pak", "f.pak"}, "",
     {"b.pak", "d.pak", "e.pak"}, {"a.pak", "c.pak", "f.pak", "m1.pak", "m2.pak", "m3.pak"}},
    {"ActivateOneFailing", Side::Disabled, false, {"a.pak", "c.pak", "d.pak", "f.pak"}, "c.pak",
     {"b.pak", "e.pak"}, {"a.pak", "d.pak", "f.pak", "m1.pak", "m2.pak", "m3.pak"}},
    {"UnactivateOneFailing", Side::Active, false, {"m1.pak", "m2.pak", "m3.pak"}, "m2.pak",
     {}, {"a.pak", "b.pak", "c.pak", "d.pak", "e.pak", "f.pak", "m1.pak", "m3.pak"}},
    {"DeleteAcrossTheList", Side::Disabled, true, {"a.pak", "b.pak", "f.pak"}, "",
     {"c.pak", "d.pak", "e.pak"}, {"m1.pak", "m2.pak", "m3.pak"}},
    {"DeleteOneFailing", Side::Disabled, true, {"a.pak", "d.pak", "f.pak"}, "d.pak",
     {"b.pak", "c.pak", "e.pak"}, {"m1.pak", "m2.pak", "m3.pak"}},
};

class BatchWorld : public test::WorkspaceWorld {
public:
    BatchWorld() {
        for (const QString& name : kDisabledNames)
            TempFolder::write_file(disabled_folder + "/" + name, name.toUtf8());
        for (const QString& name : kActiveNames)
            TempFolder::write_file(active_folder + "/" + name, name.toUtf8());
        QObject::connect(&workspace, &Workspace::step_done, [this](const std::shared_ptr<Step>& step) { steps.push_back(step); });
        save_last_start();
        EXPECT_FALSE(workspace.start_up().first_run);
        workspace.show_type(1);
    }
    QString folder(Side side) const { return side == Side::Active ? active_folder : disabled_folder; }
    static QStringList on_disk(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    std::vector<std::shared_ptr<Step>> steps;
};

class BatchTest : public ::testing::TestWithParam<BatchCase> {};

TEST_P(BatchTest, DoesEveryNameItCanAsOneStep) {
    const BatchCase& c = GetParam();
    BatchWorld world;
    Workspace& workspace = world.workspace;
    ASSERT_EQ(select_names(workspace.selection(c.side), c.selected), c.selected.size());
    ASSERT_EQ(workspace.selected_names(c.side), c.selected);
    if (!c.vanished.isEmpty())
        ASSERT_TRUE(QFile::remove(world.folder(c.side) + "/" + c.vanished));
    const QStringList side_before = BatchWorld::on_disk(world.folder(c.side));
    const QStringList other_before = BatchWorld::on_disk(world.folder(other_side(c.side)));

    const Outcome outcome = c.deletes ? workspace.delete_addon(c.side, true) : workspace.move(c.side);

    const int expected_done = int(c.selected.size()) - (c.vanished.isEmpty() ? 0 : 1);
    EXPECT_EQ(outcome.count, expected_done);
    if (c.vanished.isEmpty()) {
        EXPECT_TRUE(outcome.ok()) << outcome.status.message().toStdString();
        EXPECT_TRUE(outcome.failures.empty());
    } else {
        EXPECT_EQ(outcome.kind, Outcome::Kind::Failed);
        ASSERT_EQ(outcome.failures.size(), 1u);
        EXPECT_EQ(outcome.failures.front().name, c.vanished);
        EXPECT_FALSE(outcome.failures.front().status.ok());
    }
    EXPECT_EQ(BatchWorld::on_disk(world.folder(c.side)), c.left_after);
    EXPECT_EQ(BatchWorld::on_disk(world.folder(other_side(c.side))), c.other_after);
    // The lists show the folders (the name that went away meanwhile once the folder is read, as
    // the folder watcher reads it).
    const QStringList moved_selection = workspace.selected_names(other_side(c.side));
    if (!c.vanished.isEmpty())
        workspace.list(c.side).refresh();
    EXPECT_EQ(workspace.list(c.side).names(), c.left_after);
    EXPECT_EQ(workspace.list(other_side(c.side)).names(), c.other_after);

    // One step for them all.
    ASSERT_EQ(world.steps.size(), 1u);
    const std::shared_ptr<Step> step = world.steps.front();
    EXPECT_EQ(step->kind, c.deletes ? Step::Kind::Delete : Step::Kind::Move);
    EXPECT_EQ(int(step->parts.size()), expected_done);
    QStringList done = c.selected;
    done.removeAll(c.vanished);
    if (c.deletes) {
        for (const QString& name : done)
            EXPECT_TRUE(workspace.deleted_addons().deleted_on(name).has_value()) << name.toStdString();
        if (!c.vanished.isEmpty())
            EXPECT_FALSE(workspace.deleted_addons().deleted_on(c.vanished).has_value());
    } else {
        // The moved names are highlighted in their new list.
        EXPECT_EQ(moved_selection, done);
    }

    // Taken back as one, and done again as one.
    const Outcome undone = step->take_back();
    EXPECT_TRUE(undone.ok()) << undone.status.message().toStdString();
    EXPECT_EQ(undone.count, expected_done);
    EXPECT_EQ(BatchWorld::on_disk(world.folder(c.side)), side_before);
    EXPECT_EQ(BatchWorld::on_disk(world.folder(other_side(c.side))), other_before);
    EXPECT_EQ(workspace.list(c.side).names(), side_before);
    if (c.deletes) {
        for (const QString& name : done)
            EXPECT_FALSE(workspace.deleted_addons().deleted_on(name).has_value()) << name.toStdString();
    }

    const Outcome redone = step->do_again();
    EXPECT_TRUE(redone.ok()) << redone.status.message().toStdString();
    EXPECT_EQ(BatchWorld::on_disk(world.folder(c.side)), c.left_after);
    EXPECT_EQ(BatchWorld::on_disk(world.folder(other_side(c.side))), c.other_after);
    EXPECT_EQ(world.steps.size(), 1u);  // taking back and again adds no step
}

INSTANTIATE_TEST_SUITE_P(Selections, BatchTest, ::testing::ValuesIn(kBatchCases), test::CaseName());

TEST(BatchDragTest, NamesDraggedTogetherMoveAsOneStep) {
    BatchWorld world;
    const Outcome moved = world.workspace.move_dragged(Side::Active, world.disabled_folder, QStringList{"b.pak", "e.pak"});
    EXPECT_TRUE(moved.ok());
    EXPECT_EQ(moved.count, 2);
    EXPECT_EQ(BatchWorld::on_disk(world.active_folder), (QStringList{"b.pak", "e.pak", "m1.pak", "m2.pak", "m3.pak"}));
    EXPECT_EQ(world.steps.size(), 1u);
}

// A step some parts of which cannot be taken back or done again: those parts stay as they are
// and are named, the others are taken back (or done again); once the way is free, the next try
// does only the parts left, and a try that can do nothing changes nothing.
struct PartsCase {
    std::string name;
    bool deletes;          // Delete rather than Activate
    bool blocked_on_redo;  // the name is taken before the redo rather than before the undo
    QStringList selected;
    QString blocked;       // a name another file takes in the way
};

const PartsCase kPartsCases[] = {
    {"ActivateTakenBackInPart", false, false, {"a.pak", "c.pak", "e.pak"}, "c.pak"},
    {"ActivateDoneAgainInPart", false, true, {"a.pak", "c.pak", "e.pak"}, "c.pak"},
    {"ActivateOfOneNameBlocked", false, false, {"b.pak"}, "b.pak"},
    {"DeleteTakenBackInPart", true, false, {"b.pak", "d.pak"}, "d.pak"},
    {"DeleteOfOneNameBlocked", true, false, {"f.pak"}, "f.pak"},
};

class PartsTest : public ::testing::TestWithParam<PartsCase> {};

// Whether the outcome says that another file has the name `name` where it would go: a move
// says so as data (for the window to word), a delete in words.
bool says_name_taken(const Outcome& outcome, const QString& name, const QString& folder) {
    if (outcome.kind == Outcome::Kind::NameTaken)
        return outcome.name == name && outcome.folder == folder;
    for (const Outcome::Failure& failure : outcome.failures) {
        if (failure.name == name && failure.kind == Outcome::Kind::NameTaken)
            return failure.folder == folder;
    }
    return outcome.status.message().contains("is there again");
}

TEST_P(PartsTest, KeepEachPartWhereItIs) {
    const PartsCase& c = GetParam();
    BatchWorld world;
    Workspace& workspace = world.workspace;
    ASSERT_EQ(select_names(workspace.selection(Side::Disabled), c.selected), c.selected.size());
    ASSERT_TRUE(c.deletes ? workspace.delete_addon(Side::Disabled, false) : workspace.move(Side::Disabled));
    ASSERT_EQ(world.steps.size(), 1u);
    const std::shared_ptr<Step> step = world.steps.front();
    ASSERT_EQ(step->done_count(), int(c.selected.size()));
    // Where the blocked name would go back to (the undo) or go again (the redo).
    const QString in_the_way =
        (c.blocked_on_redo && !c.deletes ? world.active_folder : world.disabled_folder) + "/" + c.blocked;
    if (c.blocked_on_redo)
        ASSERT_TRUE(step->take_back());
    TempFolder::write_file(in_the_way, "another");

    const Outcome blocked = c.blocked_on_redo ? step->do_again() : step->take_back();

    const int others = int(c.selected.size()) - 1;
    EXPECT_EQ(blocked.kind, others == 0 && !c.deletes ? Outcome::Kind::NameTaken : Outcome::Kind::Failed);
    EXPECT_EQ(blocked.count, others);
    if (others > 0) {
        ASSERT_EQ(blocked.failures.size(), 1u);
        EXPECT_EQ(blocked.failures.front().name, c.blocked);
    }
    EXPECT_TRUE(says_name_taken(blocked, c.blocked, QFileInfo(in_the_way).path())) << blocked.status.message().toStdString();
    EXPECT_EQ(TempFolder::read_file(in_the_way), QByteArray("another"));
    // The blocked part is where it was; each other part has changed.
    for (const Step::Part& part : step->parts)
        EXPECT_EQ(part.done, (part.name == c.blocked) != c.blocked_on_redo) << part.name.toStdString();
    for (const QString& name : c.selected) {
        if (name == c.blocked)
            continue;
        const bool in_disabled = QFile::exists(world.disabled_folder + "/" + name);
        EXPECT_EQ(in_disabled, !c.blocked_on_redo) << name.toStdString();  // back, or gone again
    }

    // The way free again, the next try does the part left, and only it.
    ASSERT_TRUE(QFile::remove(in_the_way));
    const Outcome rest = c.blocked_on_redo ? step->do_again() : step->take_back();
    EXPECT_TRUE(rest.ok()) << rest.status.message().toStdString();
    EXPECT_EQ(rest.count, 1);
    EXPECT_EQ(step->done_count(), c.blocked_on_redo ? int(c.selected.size()) : 0);
    EXPECT_EQ(BatchWorld::on_disk(world.disabled_folder).size(),
              kDisabledNames.size() - (c.blocked_on_redo ? c.selected.size() : 0));
    // Nothing is left to do that way: a try changes nothing.
    const QStringList disabled_now = BatchWorld::on_disk(world.disabled_folder);
    const QStringList active_now = BatchWorld::on_disk(world.active_folder);
    const Outcome nothing = c.blocked_on_redo ? step->do_again() : step->take_back();
    EXPECT_TRUE(nothing.ok());
    EXPECT_EQ(nothing.count, 0);
    EXPECT_EQ(BatchWorld::on_disk(world.disabled_folder), disabled_now);
    EXPECT_EQ(BatchWorld::on_disk(world.active_folder), active_now);
}

INSTANTIATE_TEST_SUITE_P(Steps, PartsTest, ::testing::ValuesIn(kPartsCases), test::CaseName());

}  // namespace
}  // namespace kitvane
