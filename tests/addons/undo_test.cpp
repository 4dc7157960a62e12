// Each step taken back and done again on real folders (one disk): Activate, Unactivate, a move
// that replaced a file, a delete, an install and an install that replaced a file. Undo never
// puts a file in the place of another: where the name is taken again, it changes nothing.
#include "addons/workspace.h"
#include "support/case_name.h"
#include "support/print_qt.h"
#include "support/temp_folder.h"
#include "support/workspace_world.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace kitvane {
namespace {

using test::TempFolder;

class UndoWorld : public test::WorkspaceWorld {
public:
    UndoWorld() : source_folder(dir.make_folder("downloads")) {
        QObject::connect(&workspace, &Workspace::step_done, [this](const std::shared_ptr<Step>& step) {
            steps.push_back(step);
        });
    }

    void start() {
        save_last_start();
        ASSERT_FALSE(workspace.start_up().first_run);
        workspace.show_type(1);
    }

    // Every add-on file in the three folders, as "folder/name=content".
    QStringList files() const {
        QStringList all;
        for (const auto& [label, folder] : std::map<QString, QString>{
                 {"off", disabled_folder}, {"maps", active_folder}, {"downloads", source_folder}}) {
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                all << label + "/" + name + "=" + QString::fromUtf8(TempFolder::read_file(folder + "/" + name));
        }
        return all;
    }

    QString folder(const QString& label) const {
        return label == "off" ? disabled_folder : label == "maps" ? active_folder : source_folder;
    }

    QString source_folder;
    std::vector<std::shared_ptr<Step>> steps;
};

struct UndoCase {
    std::string name;
    QStringList before;  // "folder/name=content"
    std::function<Outcome(UndoWorld&)> act;
    QStringList done;
    QStringList undone;
    // The add-on highlighted after the undo, where it is in a list: its list and name.
    std::optional<std::pair<Side, QString>> highlighted;
};

Outcome act_on(UndoWorld& world, Side side, const QString& name, const std::function<Outcome()>& act) {
    EXPECT_TRUE(select_name(world.workspace.selection(side), name));
    return act();
}

Outcome activate(UndoWorld& w, const QString& name) {
    return act_on(w, Side::Disabled, name, [&] { return w.workspace.move(Side::Disabled); });
}
Outcome unactivate(UndoWorld& w, const QString& name) {
    return act_on(w, Side::Active, name, [&] { return w.workspace.move(Side::Active); });
}
Outcome delete_active(UndoWorld& w, const QString& name) {
    return act_on(w, Side::Active, name, [&] { return w.workspace.delete_addon(Side::Active, true); });
}
Outcome install(UndoWorld& w, const QString& name) {
    const InstallResult installed = w.workspace.install(w.source_folder + "/" + name, w.active_folder);
    return installed.status ? Outcome::done() : Outcome::failed(installed.status);
}

const UndoCase kUndoCases[] = {
    {"Activate", {"off/a.pak=A"}, [](UndoWorld& w) { return activate(w, "a.pak"); },
     {"maps/a.pak=A"}, {"off/a.pak=A"}, std::pair{Side::Disabled, QString("a.pak")}},
    {"Unactivate", {"maps/b.pak=B"}, [](UndoWorld& w) { return unactivate(w, "b.pak"); },
     {"off/b.pak=B"}, {"maps/b.pak=B"}, std::pair{Side::Active, QString("b.pak")}},
    {"ActivateOverAFileOfThatName", {"off/a.pak=new", "maps/a.pak=old"}, [](UndoWorld& w) { return activate(w, "a.pak"); },
     {"maps/a.pak=new"}, {"maps/a.pak=old", "off/a.pak=new"}, std::pair{Side::Disabled, QString("a.pak")}},
    {"Delete", {"maps/c.pak=C", "off/x.pak=X"}, [](UndoWorld& w) { return delete_active(w, "c.pak"); },
     {"off/x.pak=X"}, {"maps/c.pak=C", "off/x.pak=X"}, std::pair{Side::Active, QString("c.pak")}},
    {"Install", {"downloads/d.pak=D"}, [](UndoWorld& w) { return install(w, "d.pak"); },
     {"maps/d.pak=D"}, {}, std::nullopt},
    {"InstallOverAFileOfThatName", {"downloads/d.pak=new", "maps/d.pak=old"}, [](UndoWorld& w) { return install(w, "d.pak"); },
     {"maps/d.pak=new"}, {"maps/d.pak=old"}, std::pair{Side::Active, QString("d.pak")}},
};

class UndoTest : public ::testing::TestWithParam<UndoCase> {};

TEST_P(UndoTest, TakesTheStepBackAndDoesItAgain) {
    const UndoCase& c = GetParam();
    UndoWorld world;
    for (const QString& file : c.before) {
        const QString where = file.section('/', 0, 0);
        const QString name = file.section('/', 1).section('=', 0, 0);
        TempFolder::write_file(world.folder(where) + "/" + name, file.section('=', 1).toUtf8());
    }
    world.start();
    Workspace& workspace = world.workspace;

    const Outcome done = c.act(world);
    ASSERT_TRUE(done) << done.status.message().toStdString();
    ASSERT_EQ(world.steps.size(), 1u);
    EXPECT_EQ(world.files(), c.done);
    const std::shared_ptr<Step> step = world.steps.front();

    const Outcome undone = step->take_back();
    ASSERT_TRUE(undone) << undone.status.message().toStdString();
    EXPECT_EQ(world.files(), c.undone);
    if (c.highlighted) {
        EXPECT_EQ(workspace.selected_name(c.highlighted->first), c.highlighted->second);
        EXPECT_EQ(workspace.info_pane().shown_addon(), c.highlighted->second);
    }
    // The lists show what the folders hold.
    for (const Side side : {Side::Disabled, Side::Active}) {
        QStringList listed = workspace.list(side).names();
        AddonList fresh;
        (void)fresh.set_folder(workspace.list(side).folder());
        EXPECT_EQ(listed, fresh.names());
    }
    // A delete taken back takes the add-on off the deleted add-ons list again, and leaves no
    // record of it in the trash.
    if (step->kind == Step::Kind::Delete) {
        EXPECT_FALSE(workspace.deleted_addons().deleted_on(step->parts.front().name).has_value());
        const QString info = world.home.path() + "/.local/share/Trash/info";
        EXPECT_TRUE(QDir(info).entryList(QDir::Files).isEmpty());
    }

    const Outcome redone = step->do_again();
    ASSERT_TRUE(redone) << redone.status.message().toStdString();
    EXPECT_EQ(world.files(), c.done);
    if (step->kind == Step::Kind::Delete)
        EXPECT_TRUE(workspace.deleted_addons().deleted_on(step->parts.front().name).has_value());

    // And back once more: the places the redo learned are the ones undo uses.
    const Outcome again = step->take_back();
    ASSERT_TRUE(again) << again.status.message().toStdString();
    EXPECT_EQ(world.files(), c.undone);
}

INSTANTIATE_TEST_SUITE_P(Steps, UndoTest, ::testing::ValuesIn(kUndoCases), test::CaseName());

// After the step, another file takes the name the undo (or redo) would use.
struct RefusedCase {
    std::string name;
    QStringList before;
    std::function<Outcome(UndoWorld&)> act;
    bool undo_first;       // the step is undone, then redo is refused
    QString taken;         // "folder/name=content" written after the step
    QString refusal;       // a part of the failure's text; empty where the outcome says so as data (NameTaken)
};

const RefusedCase kRefusedCases[] = {
    {"ActivateUndoneOverANewFile", {"off/a.pak=A"}, [](UndoWorld& w) { return activate(w, "a.pak"); }, false,
     "off/a.pak=another", ""},
    {"DeleteUndoneOverANewFile", {"maps/c.pak=C"}, [](UndoWorld& w) { return delete_active(w, "c.pak"); }, false,
     "maps/c.pak=another", "is there again"},
    {"ActivateRedoneOverANewFile", {"off/a.pak=A"}, [](UndoWorld& w) { return activate(w, "a.pak"); }, true,
     "maps/a.pak=another", ""},
    {"InstallRedoneOverANewFile", {"downloads/d.pak=D"}, [](UndoWorld& w) { return install(w, "d.pak"); }, true,
     "maps/d.pak=another", "is there again"},
};

class RefusedUndoTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedUndoTest, ChangesNothing) {
    const RefusedCase& c = GetParam();
    UndoWorld world;
    for (const QString& file : c.before)
        TempFolder::write_file(world.folder(file.section('/', 0, 0)) + "/" + file.section('/', 1).section('=', 0, 0),
                               file.section('=', 1).toUtf8());
    world.start();
    ASSERT_TRUE(c.act(world));
    ASSERT_EQ(world.steps.size(), 1u);
    const std::shared_ptr<Step> step = world.steps.front();
    if (c.undo_first)
        ASSERT_TRUE(step->take_back());
    TempFolder::write_file(world.folder(c.taken.section('/', 0, 0)) + "/" + c.taken.section('/', 1).section('=', 0, 0),
                           c.taken.section('=', 1).toUtf8());
    const QStringList before = world.files();

    const Outcome refused = c.undo_first ? step->do_again() : step->take_back();

    if (c.refusal.isEmpty()) {
        EXPECT_EQ(refused.kind, Outcome::Kind::NameTaken);
        EXPECT_EQ(refused.name, c.taken.section('/', 1).section('=', 0, 0));
        EXPECT_EQ(refused.folder, world.folder(c.taken.section('/', 0, 0)));
    } else {
        EXPECT_EQ(refused.kind, Outcome::Kind::Failed);
        EXPECT_TRUE(refused.status.message().contains(c.refusal)) << refused.status.message().toStdString();
    }
    EXPECT_EQ(world.files(), before);
}

INSTANTIATE_TEST_SUITE_P(Steps, RefusedUndoTest, ::testing::ValuesIn(kRefusedCases), test::CaseName());

TEST(UndoTrashTest, ADeleteWhoseFileLeftTheTrashIsNotTakenBack) {
    UndoWorld world;
    TempFolder::write_file(world.active_folder + "/c.pak", "C");
    world.start();
    ASSERT_TRUE(delete_active(world, "c.pak"));
    ASSERT_EQ(world.steps.size(), 1u);
    ASSERT_TRUE(QFile::remove(world.steps.front()->parts.front().in_trash));  // the trash was emptied

    const Outcome refused = world.steps.front()->take_back();

    EXPECT_EQ(refused.kind, Outcome::Kind::Failed);
    EXPECT_TRUE(refused.status.message().contains("no longer in the trash"));
    EXPECT_TRUE(world.files().isEmpty());
}

// The trash holds at the place the delete put the add-on something else by the time of the undo:
// the undo says so and changes nothing. The trash left alone, the add-on comes back.
struct TrashChangedCase {
    std::string name;
    // What happens to the trash after the delete, given the place the add-on went.
    std::function<void(UndoWorld&, const QString& in_trash)> meanwhile;
    bool comes_back;
};

QString trash_info_path(const QString& in_trash) {
    const QString files = QFileInfo(in_trash).absolutePath();
    return QFileInfo(files).absolutePath() + "/info/" + QFileInfo(in_trash).fileName() + ".trashinfo";
}

const TrashChangedCase kTrashChangedCases[] = {
    {"LeftAlone", [](UndoWorld&, const QString&) {}, true},
    {"EmptiedAndAnotherFileOfThatNameDeleted",
     [](UndoWorld& w, const QString& in_trash) {
         ASSERT_TRUE(QFile::remove(in_trash));
         ASSERT_TRUE(QFile::remove(trash_info_path(in_trash)));
         TempFolder::write_file(w.source_folder + "/c.pak", "other");
         QString placed;
         ASSERT_EQ(w.fs.move_to_trash(w.source_folder + "/c.pak", &placed), 0);
         ASSERT_EQ(placed, in_trash);  // the very place the delete had used
     },
     false},
    {"TheFileThereReplaced",
     [](UndoWorld&, const QString& in_trash) {
         ASSERT_TRUE(QFile::remove(in_trash));
         TempFolder::write_file(in_trash, "another");  // another file, its record left as it was
     },
     false},
    {"TheRecordRewritten",
     [](UndoWorld&, const QString& in_trash) {
         QByteArray info = TempFolder::read_file(trash_info_path(in_trash));
         ASSERT_TRUE(info.contains("DeletionDate="));
         info.replace("DeletionDate=", "DeletionDate=1999");
         TempFolder::write_file(trash_info_path(in_trash), info);
     },
     false},
};

class TrashChangedTest : public ::testing::TestWithParam<TrashChangedCase> {};

TEST_P(TrashChangedTest, BringsBackOnlyTheFileTheDeleteMade) {
    const TrashChangedCase& c = GetParam();
    UndoWorld world;
    TempFolder::write_file(world.active_folder + "/c.pak", "C");
    world.start();
    ASSERT_TRUE(delete_active(world, "c.pak"));
    ASSERT_EQ(world.steps.size(), 1u);
    const QString in_trash = world.steps.front()->parts.front().in_trash;
    ASSERT_FALSE(in_trash.isEmpty());
    c.meanwhile(world, in_trash);
    const QByteArray held = TempFolder::read_file(in_trash);

    const Outcome undone = world.steps.front()->take_back();

    if (c.comes_back) {
        EXPECT_TRUE(undone.ok()) << undone.status.message().toStdString();
        EXPECT_EQ(world.files(), QStringList{"maps/c.pak=C"});
        return;
    }
    EXPECT_EQ(undone.kind, Outcome::Kind::Failed);
    EXPECT_TRUE(undone.status.message().contains("another one now")) << undone.status.message().toStdString();
    EXPECT_TRUE(world.files().isEmpty());
    EXPECT_EQ(TempFolder::read_file(in_trash), held);  // the trash keeps what it holds
    EXPECT_TRUE(world.steps.front()->parts.front().done);
}

INSTANTIATE_TEST_SUITE_P(Trash, TrashChangedTest, ::testing::ValuesIn(kTrashChangedCases), test::CaseName());

}  // namespace
}  // namespace kitvane
