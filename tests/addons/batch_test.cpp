// Several add-ons selected at once and activated, unactivated or deleted on real folders (one
// disk): one step for them all, taken back and done again as one; a name whose file went away
// before the operation fails alone and is named, and stops none of the others.
#include "addons/workspace.h"
#include "support/case_name.h"
#include "support/print_qt.h"
#include "support/temp_folder.h"
#include "support/workspace_world.h"

#include <QDir>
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
        QObject::connect(&workspace, &Workspace::step_done, [this](const Step& step) { steps.push_back(std::make_shared<Step>(step)); });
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
    EXPECT_EQ(step->kind, Step::Kind::Batch);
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
    const Outcome undone = workspace.undo(step);
    EXPECT_TRUE(undone.ok()) << undone.status.message().toStdString();
    EXPECT_EQ(undone.count, expected_done);
    EXPECT_EQ(BatchWorld::on_disk(world.folder(c.side)), side_before);
    EXPECT_EQ(BatchWorld::on_disk(world.folder(other_side(c.side))), other_before);
    EXPECT_EQ(workspace.list(c.side).names(), side_before);
    if (c.deletes) {
        for (const QString& name : done)
            EXPECT_FALSE(workspace.deleted_addons().deleted_on(name).has_value()) << name.toStdString();
    }

    const Outcome redone = workspace.redo(step);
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

}  // namespace
}  // namespace kitvane
