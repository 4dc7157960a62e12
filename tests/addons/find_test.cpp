// Finding add-ons on real folders: a filter narrows both lists to the names holding its text,
// or whose notes do, whatever the case and accents; the notes come from an index of the info
// folder read away from the window's thread, which follows the pane's saves and installs.
#include "addons/workspace.h"
#include "records/record_writer.h"
#include "support/case_name.h"
#include "support/print_qt.h"
#include "support/temp_folder.h"
#include "support/waits.h"
#include "support/workspace_world.h"

#include <gtest/gtest.h>

namespace kitvane {
namespace {

using test::TempFolder;

// Sets up a workspace over temporary folders, with eight add-ons in two lists and info files for
// three of them, and checks which names a filter leaves. Each test builds its own world, so
// nothing carries over between tests. The constructor puts the files on disk first, then start()
// opens the workspace and waits until the notes index is read. Filters and index lookups come
// after that wait, because a search in notes can find only what the index already holds.
class FindWorld : public test::WorkspaceWorld {
public:
    FindWorld() {
        for (const QString name : {"Château Fort.pak", "castle.pak", "MAP01.pak", "été.bsp", "zombies.pak"})
            TempFolder::write_file(disabled_folder + "/" + name, "x");
        for (const QString name : {"Dungeon.pak", "CHATEAU2.pak", "plain.pak"})
            TempFolder::write_file(active_folder + "/" + name, "x");
        // The second line of these notes matters: the "knight" case finds its word there, although
        // the index entry gives out just the first line.
        write_info("zombies.pak", 80, "Old ruins on a hill.\r\nA KNIGHT'S tale in a crypt");
        write_info("plain.pak", 12, "Fête de la musique");
        write_info("MAP01.pak", 50, "NO INFO");
    }
    // Writes one record, the rating and then the notes, to a file named after the whole add-on
    // name, as in "castle.pak.ADF". A failed write marks the test as failed but returns from this
    // helper alone, so the caller goes on.
    void write_info(const QString& name, int rating, const QString& notes) {
        ASSERT_TRUE(write_records(info_folder + name + ".ADF",
                                  {{RecordValue::whole_number(qint16(rating)), RecordValue::text(notes)}}));
    }
    void start() {
        // Must come before start_up(), which is expected not to report a first run.
        save_last_start();
        ASSERT_FALSE(workspace.start_up().first_run);
        workspace.show_type(1);
        ASSERT_TRUE(test::index_read(workspace.notes_index()));
    }
    // Gives the rows left by the filter in list order, so comparisons with it check the order too.
    QStringList shown(Side side) { return workspace.list(side).names(); }
};

struct FindCase {
    std::string name;
    QString text;
    QStringList disabled;
    QStringList active;
};

// Expected names stand in list order: case is ignored, and "été.bsp" comes after "zombies.pak".
const FindCase kFindCases[] = {
    {"NothingTypedShowsAll", "", {"castle.pak", "Château Fort.pak", "MAP01.pak", "zombies.pak", "été.bsp"},
     {"CHATEAU2.pak", "Dungeon.pak", "plain.pak"}},
    {"CaseDoesNotCount", "map", {"MAP01.pak"}, {}},
    {"AccentsDoNotCount", "chateau", {"Château Fort.pak"}, {"CHATEAU2.pak"}},
    {"AccentsTypedDoNotCount", "CHÂTEAU", {"Château Fort.pak"}, {"CHATEAU2.pak"}},
    {"AnAccentedNameByPlainLetters", "ete", {"été.bsp"}, {"plain.pak"}},  // and "Fête" in the notes
    {"NotesByTheirWords", "knight", {"zombies.pak"}, {}},
    {"NotesWithAccents", "fete", {}, {"plain.pak"}},
    {"NameOrNotes", "on", {"zombies.pak"}, {"Dungeon.pak"}},  // "ruins" in the notes, "Dungeon" in the name
    {"NothingFound", "xyzzy", {}, {}},
};

class FindTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindTest, ShowsTheNamesAndNotesHoldingTheText) {
    const FindCase& c = GetParam();
    FindWorld world;
    world.start();
    world.workspace.set_filter(c.text);
    EXPECT_EQ(world.shown(Side::Disabled), c.disabled);
    EXPECT_EQ(world.shown(Side::Active), c.active);
    // Every name is still in the folder's list.
    EXPECT_EQ(world.workspace.list(Side::Disabled).all_names().size(), 5);
    // Clearing the filter must bring back all five disabled names without the folder being read
    // again by the test.
    world.workspace.set_filter(QString());
    EXPECT_EQ(world.shown(Side::Disabled).size(), 5);
}

INSTANTIATE_TEST_SUITE_P(Texts, FindTest, ::testing::ValuesIn(kFindCases), test::CaseName());

TEST(FindIndexTest, HoldsTheRatingAndFirstLineOfEachInfoFile) {
    FindWorld world;
    world.start();
    // The entry is null for an add-on without an info file, as for "castle.pak" below, so it is
    // checked before use.
    const NotesIndex::Entry* zombies = world.workspace.notes_index().entry("zombies.pak");
    ASSERT_NE(zombies, nullptr);
    EXPECT_EQ(zombies->rating, 80);
    EXPECT_EQ(zombies->first_line, "Old ruins on a hill.");
    EXPECT_EQ(world.workspace.notes_index().entry("castle.pak"), nullptr);
}

TEST(FindIndexTest, FollowsANoteTyped) {
    FindWorld world;
    world.start();
    ASSERT_TRUE(select_name(world.workspace.selection(Side::Disabled), "castle.pak"));
    world.workspace.pick(Side::Disabled);
    ASSERT_TRUE(test::read_shown(world.workspace.info_pane()));
    world.workspace.info_pane().type_notes("A dragon sleeps here");
    world.workspace.info_pane().set_rating(91);

    // There is no flush or wait after the typing: the index must already know the new text, though
    // "castle.pak" had no info file at the start.
    world.workspace.set_filter("DRAGON");
    EXPECT_EQ(world.shown(Side::Disabled), QStringList{"castle.pak"});
    const NotesIndex::Entry* castle = world.workspace.notes_index().entry("castle.pak");
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(castle->rating, 91);
    // The selection stays on the names still shown.
    EXPECT_EQ(world.workspace.selected_names(Side::Disabled), QStringList{"castle.pak"});
}

TEST(FindIndexTest, FollowsAnAddOnInstalledWithItsInfoFile) {
    FindWorld world;
    world.start();
    const QString downloads = world.dir.make_folder("downloads");
    TempFolder::write_file(downloads + "/tower.pak", "x");
    world.write_info("tower.pak", 70, "A lonely tower by the sea");
    // The filter is set before the install and not touched again, so the new row must appear
    // through the list following the index.
    world.workspace.set_filter("lonely");
    EXPECT_TRUE(world.shown(Side::Active).isEmpty());

    ASSERT_TRUE(world.workspace.install(downloads + "/tower.pak", world.active_folder).status);
    ASSERT_TRUE(test::index_read(world.workspace.notes_index()));

    EXPECT_EQ(world.shown(Side::Active), QStringList{"tower.pak"});
}

TEST(FindIndexTest, ANewInfoFolderIsReadAnew) {
    FindWorld world;
    world.start();
    const QString other = world.dir.make_folder("info2") + "/";
    ASSERT_TRUE(write_records(other + "castle.pak.ADF", {{RecordValue::whole_number(qint16(5)), RecordValue::text("moat")}}));
    ASSERT_TRUE(world.workspace.set_info_folder(other));
    ASSERT_TRUE(test::index_read(world.workspace.notes_index()));
    // The new folder has no file for "zombies.pak", so its old entry must be dropped, not merged
    // with the new ones.
    EXPECT_EQ(world.workspace.notes_index().entry("zombies.pak"), nullptr);
    world.workspace.set_filter("moat");
    EXPECT_EQ(world.shown(Side::Disabled), QStringList{"castle.pak"});
}

}  // namespace
}  // namespace kitvane
