// What the operations say of the files of the same name their add-ons took the place of: a move
// of one add-on or several (by the buttons or dragged), an install of a file, of dropped files
// and of an archive's entries; and the same steps taken back and done again. Each file replaced
// is named with where the trash holds it, and what the trash would not take is named as kept.
#include "addons/workspace.h"
#include "support/archive_maker.h"
#include "support/case_name.h"
#include "support/print_qt.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"
#include "support/workspace_world.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace kitvane {
namespace {

using test::TempFolder;
using Fate = Outcome::SameName::Fate;

class SameNamesWorld : public test::WorkspaceWorld {
public:
    SameNamesWorld() : downloads(dir.make_folder("downloads")) {
        QObject::connect(&workspace, &Workspace::step_done, [this](const std::shared_ptr<Step>& step) { steps.push_back(step); });
    }

    void start() {
        save_last_start();
        ASSERT_FALSE(workspace.start_up().first_run);
        workspace.show_type(1);
    }

    QString folder(const QString& label) const {
        return label == "off" ? disabled_folder : label == "maps" ? active_folder : downloads;
    }

    QString downloads;
    std::vector<std::shared_ptr<Step>> steps;
};

// "name:fate" for each, in order, as a test compares them.
QStringList described(const std::vector<Outcome::SameName>& same_names) {
    QStringList all;
    for (const Outcome::SameName& same : same_names) {
        const char* fate = same.fate == Fate::Trashed ? "trashed" : same.fate == Fate::Kept ? "kept"
                           : same.fate == Fate::PutBack ? "put back" : "left in trash";
        all << same.name + ":" + fate;
    }
    return all;
}

// What the steps done say of the files they replaced.
std::vector<Outcome::SameName> replaced_by(const std::vector<std::shared_ptr<Step>>& steps) {
    std::vector<Outcome::SameName> all;
    for (const std::shared_ptr<Step>& step : steps) {
        const std::vector<Outcome::SameName> its = step->replaced();
        all.insert(all.end(), its.begin(), its.end());
    }
    return all;
}

Outcome activate(SameNamesWorld& w, const QStringList& names) {
    EXPECT_EQ(select_names(w.workspace.selection(Side::Disabled), names), names.size());
    return w.workspace.move(Side::Disabled);
}

Outcome unactivate(SameNamesWorld& w, const QStringList& names) {
    EXPECT_EQ(select_names(w.workspace.selection(Side::Active), names), names.size());
    return w.workspace.move(Side::Active);
}

// What an install says of the files it replaced, from the steps it made.
Outcome installed(SameNamesWorld& w, bool placed) {
    Outcome outcome = placed ? Outcome::done() : Outcome::failed(Status::failure(QStringLiteral("not installed")));
    outcome.same_names = replaced_by(w.steps);
    return outcome;
}

struct SameNamesCase {
    std::string name;
    QStringList before;  // "folder/name=content": off, maps, downloads
    std::function<Outcome(SameNamesWorld&)> act;
    QStringList done;    // what the operation says, "name:fate"
    QStringList undone;  // what the steps taken back say, the last step first
    QStringList redone;  // what the steps done again say
};

const SameNamesCase kCases[] = {
    {"ActivateOne", {"off/a.pak=new", "maps/a.pak=old"}, [](SameNamesWorld& w) { return activate(w, {"a.pak"}); },
     {"a.pak:trashed"}, {"a.pak:put back"}, {"a.pak:trashed"}},
    {"ActivateOneOverNothing", {"off/a.pak=new", "maps/b.pak=old"}, [](SameNamesWorld& w) { return activate(w, {"a.pak"}); },
     {}, {}, {}},
    {"ActivateSeveral",
     {"off/a.pak=new", "off/b.pak=new", "off/c.pak=new", "off/d.pak=new", "maps/b.pak=old", "maps/d.pak=old"},
     [](SameNamesWorld& w) { return activate(w, {"a.pak", "b.pak", "c.pak", "d.pak"}); },
     {"b.pak:trashed", "d.pak:trashed"}, {"b.pak:put back", "d.pak:put back"}, {"b.pak:trashed", "d.pak:trashed"}},
    {"UnactivateSeveral", {"maps/m1.pak=new", "maps/m2.pak=new", "off/m2.pak=old"},
     [](SameNamesWorld& w) { return unactivate(w, {"m1.pak", "m2.pak"}); },
     {"m2.pak:trashed"}, {"m2.pak:put back"}, {"m2.pak:trashed"}},
    {"Dragged", {"off/a.pak=new", "off/b.pak=new", "maps/a.pak=old"},
     [](SameNamesWorld& w) { return w.workspace.move_dragged(Side::Active, w.disabled_folder, {"a.pak", "b.pak"}); },
     {"a.pak:trashed"}, {"a.pak:put back"}, {"a.pak:trashed"}},
    {"InstallAFile", {"downloads/d.pak=new", "maps/d.pak=old"},
     [](SameNamesWorld& w) {
         return installed(w, w.workspace.install(w.downloads + "/d.pak", w.active_folder).placed);
     },
     {"d.pak:trashed"}, {"d.pak:put back"}, {"d.pak:trashed"}},
    {"InstallDroppedFiles", {"downloads/d.pak=new", "downloads/e.pak=new", "maps/e.pak=old"},
     [](SameNamesWorld& w) {
         const DropResult dropped = w.workspace.install_dropped(
             Side::Active, {QUrl::fromLocalFile(w.downloads + "/d.pak"), QUrl::fromLocalFile(w.downloads + "/e.pak")}, {});
         return installed(w, dropped.installed == 2 && dropped.problems.empty());
     },
     {"e.pak:trashed"}, {"e.pak:put back"}, {"e.pak:trashed"}},
    {"InstallFromAnArchive", {"maps/x.pak=old", "maps/z.pak=old"},
     [](SameNamesWorld& w) {
         const QString archive = w.downloads + "/pack.zip";
         EXPECT_TRUE(test::make_archive(archive, test::MadeFormat::Zip,
                                        {{"x.pak", "new", test::MadeEntry::Kind::File, {}},
                                         {"y.pak", "new", test::MadeEntry::Kind::File, {}},
                                         {"z.pak", "new", test::MadeEntry::Kind::File, {}}}));
         const ArchiveInstallResult result = w.workspace.install_archive(archive, {"x.pak", "y.pak", "z.pak"}, w.active_folder);
         return installed(w, result.installed.size() == 3);
     },
     {"x.pak:trashed", "z.pak:trashed"}, {"x.pak:put back", "z.pak:put back"}, {"x.pak:trashed", "z.pak:trashed"}},
};

class SameNamesTest : public ::testing::TestWithParam<SameNamesCase> {};

TEST_P(SameNamesTest, NamesEachFileReplacedAndWhereItWent) {
    const SameNamesCase& c = GetParam();
    SameNamesWorld world;
    for (const QString& file : c.before) {
        const QString name = file.section('/', 1).section('=', 0, 0);
        TempFolder::write_file(world.folder(file.section('/', 0, 0)) + "/" + name, file.section('=', 1).toUtf8());
    }
    world.start();

    const Outcome done = c.act(world);
    ASSERT_TRUE(done) << done.status.message().toStdString();
    EXPECT_EQ(described(done.same_names), c.done);
    // Each old file is in the trash where the outcome says, whole.
    for (const Outcome::SameName& same : done.same_names) {
        EXPECT_EQ(QFileInfo(same.in_trash).fileName(), same.name);
        EXPECT_EQ(TempFolder::read_file(same.in_trash), QByteArray("old")) << same.name.toStdString();
    }
    ASSERT_FALSE(world.steps.empty());

    std::vector<Outcome::SameName> undone;
    for (auto step = world.steps.rbegin(); step != world.steps.rend(); ++step) {
        Outcome back = (*step)->take_back();
        ASSERT_TRUE(back) << back.status.message().toStdString();
        undone.insert(undone.begin(), back.same_names.begin(), back.same_names.end());
    }
    EXPECT_EQ(described(undone), c.undone);
    for (const Outcome::SameName& same : undone)
        EXPECT_TRUE(same.in_trash.isEmpty());

    std::vector<Outcome::SameName> redone;
    for (const std::shared_ptr<Step>& step : world.steps) {
        Outcome again = step->do_again();
        ASSERT_TRUE(again) << again.status.message().toStdString();
        redone.insert(redone.end(), again.same_names.begin(), again.same_names.end());
    }
    EXPECT_EQ(described(redone), c.redone);
    // Done again, each old file is in the trash anew, and its step knows where.
    for (const Outcome::SameName& same : redone)
        EXPECT_EQ(TempFolder::read_file(same.in_trash), QByteArray("old")) << same.name.toStdString();
    EXPECT_EQ(described(replaced_by(world.steps)), c.redone);
}

INSTANTIATE_TEST_SUITE_P(Operations, SameNamesTest, ::testing::ValuesIn(kCases), test::CaseName());

// Where the trash will not take the file of that name (this user has no trash at all), nothing
// is replaced: the add-on stays where it was, and the outcome names it as kept.
struct KeptCase {
    std::string name;
    QStringList moved;
    QStringList kept;
    int count;  // the add-ons moved all the same
};

const KeptCase kKeptCases[] = {
    {"One", {"a.pak"}, {"a.pak:kept"}, 0},
    {"OneOfSeveral", {"a.pak", "b.pak", "c.pak"}, {"b.pak:kept"}, 2},
};

class KeptTest : public ::testing::TestWithParam<KeptCase> {};

TEST_P(KeptTest, NamesTheFileTheTrashWouldNotTake) {
    const KeptCase& c = GetParam();
    SameNamesWorld world;
    for (const QString& name : c.moved)
        TempFolder::write_file(world.disabled_folder + "/" + name, "new");
    for (const QString& kept : c.kept)
        TempFolder::write_file(world.active_folder + "/" + kept.section(':', 0, 0), "old");
    world.start();
    // A data folder that is a file: there is no trash to make.
    TempFolder::write_file(world.home.path() + "/not-a-folder", "");
    const test::ScopedEnv data_env("XDG_DATA_HOME", QFile::encodeName(world.home.path() + "/not-a-folder"));

    const Outcome outcome = activate(world, c.moved);
    EXPECT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.count, c.count);
    EXPECT_EQ(described(outcome.same_names), c.kept);
    for (const QString& kept : c.kept) {
        const QString name = kept.section(':', 0, 0);
        EXPECT_EQ(TempFolder::read_file(world.active_folder + "/" + name), QByteArray("old"));
        EXPECT_EQ(TempFolder::read_file(world.disabled_folder + "/" + name), QByteArray("new"));
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, KeptTest, ::testing::ValuesIn(kKeptCases), test::CaseName());

}  // namespace
}  // namespace kitvane
