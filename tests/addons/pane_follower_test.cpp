// Which add-on the info pane shows, which name each list highlights and what the status line
// speaks of, after each thing that can happen to the two lists, on real folders without a window.
#include "addons/workspace.h"
#include "support/case_name.h"
#include "support/print_qt.h"
#include "support/temp_folder.h"
#include "support/workspace_world.h"
#include "support/waits.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace kitvane {
namespace {

using test::TempFolder;

// Runs rows of events against a real workspace. Each test builds a fresh world with two add-ons in
// either folder, applies the row's steps in order, then compares the shown add-on, both highlights
// and the status. The steps are closures made by the small functions below and reach the workspace
// through the world they are handed. Picking and highlighting are separate steps: a pick also
// tells the workspace and waits for the pane, while a highlight only changes a list's selection. A
// test of its own covers notes that cannot be saved.
class PaneFollowerWorld : public test::WorkspaceWorld {
public:
    PaneFollowerWorld() {
        // The files are written before start_up, so the lists have them to show from the
        // beginning.
        for (const char* name : {"d1.pak", "d2.pak"})
            TempFolder::write_file(disabled_folder + "/" + name, "d");
        for (const char* name : {"a1.pak", "a2.pak"})
            TempFolder::write_file(active_folder + "/" + name, "a");
        save_last_start();
        (void)workspace.start_up();
        // The second type gets an empty folder, so that show_type(2) leads to a list with nothing
        // to highlight. AnotherType therefore expects an empty active highlight, while d1.pak
        // stays highlighted in the disabled list.
        settings.set(SettingsField::Type2Folder, dir.make_folder("models"));
        workspace.show_type(1);
    }

    // What the views do when the user highlights a name in a list.
    void pick(Side side, const QString& name) {
        ASSERT_TRUE(select_name(workspace.selection(side), name));
        workspace.pick(side);
        // Waits until the pane has read the picked add-on's info, so that the next step does not
        // overlap the read.
        ASSERT_TRUE(test::read_shown(workspace.info_pane()));
    }
    // Highlights a name without the user picking it (as a list that had it highlighted before).
    void highlight(Side side, const QString& name) { ASSERT_TRUE(select_name(workspace.selection(side), name)); }
    // Rereads both folders after a change made behind the workspace's back. The disabled list goes
    // first, so a file carried out of the active folder is found in its new place before it drops
    // from the old one.
    void refresh() {
        workspace.list(Side::Disabled).refresh();
        workspace.list(Side::Active).refresh();
    }
    QString folder(Side side) const { return side == Side::Active ? active_folder : disabled_folder; }
};

using Step = std::function<void(PaneFollowerWorld&)>;

struct FollowCase {
    std::string name;
    std::vector<Step> steps;
    // Holds nullopt only where no add-on was ever shown. A deleted or vanished add-on is still
    // expected here by name, because the pane keeps showing it.
    std::optional<QString> shown;
    // An empty string in either highlight means that nothing is highlighted; QString compares null
    // and empty as equal, so both forms match.
    QString disabled_highlight;
    QString active_highlight;
    PaneStatus::Kind status;
};

// The closures copy their arguments, since the table keeps them long after the function that made
// them has returned.
Step pick(Side side, QString name) { return [=](PaneFollowerWorld& w) { w.pick(side, name); }; }
Step highlight(Side side, QString name) { return [=](PaneFollowerWorld& w) { w.highlight(side, name); }; }
// Moves whatever is highlighted, which need not be what the pane shows. In
// ActivateAnotherThanTheShown d1.pak is highlighted but a1.pak was picked last: d1.pak moves and
// is highlighted in the active list, and the pane stays on a1.pak.
Step move(Side from) {
    return [=](PaneFollowerWorld& w) { ASSERT_TRUE(w.workspace.move(from)); };
}
// Takes the source from the side opposite the target, so drag(A, "d2.pak") comes out of the
// disabled folder. The row for a drag from some other folder has to call move_dragged itself.
Step drag(Side to, QString name) {
    return [=](PaneFollowerWorld& w) {
        ASSERT_TRUE(w.workspace.move_dragged(to, w.folder(other_side(to)), name));
    };
}
// Deletes through the workspace, which is what gives AddonDeleted when the add-on is the shown
// one. The same loss made by outside_remove gives AddonGone.
Step remove_addon(Side side) {
    return [=](PaneFollowerWorld& w) { ASSERT_TRUE(w.workspace.delete_addon(side, false, true)); };
}
Step outside_remove(Side side, QString name) {
    return [=](PaneFollowerWorld& w) {
        ASSERT_TRUE(QFile::remove(w.folder(side) + "/" + name));
        w.refresh();
    };
}
// Renames before the single refresh, so the lists are never reread while the file is in neither
// folder. The status stays StartUp, but unlike a move by the workspace the highlight does not
// follow the file.
Step outside_move(Side from, QString name) {
    return [=](PaneFollowerWorld& w) {
        ASSERT_TRUE(QFile::rename(w.folder(from) + "/" + name, w.folder(other_side(from)) + "/" + name));
        w.refresh();
    };
}
// Used to bring back a removed name, even on the other side: a1.pak vanishes from the active
// folder, appears in the disabled one, and the status returns from AddonGone to StartUp.
Step outside_create(Side side, QString name) {
    return [=](PaneFollowerWorld& w) {
        TempFolder::write_file(w.folder(side) + "/" + name, "back");
        w.refresh();
    };
}
Step show_type(int n) { return [=](PaneFollowerWorld& w) { w.workspace.show_type(n); }; }
Step erase() {
    return [](PaneFollowerWorld& w) {
        w.workspace.erase_info();
        ASSERT_TRUE(test::read_shown(w.workspace.info_pane()));
    };
}
// The new add-on goes to the active folder without being highlighted or shown. After a deletion it
// still ends the AddonDeleted status, though d1.pak remains in the pane.
Step install(QString name) {
    return [=](PaneFollowerWorld& w) {
        const QString download = w.dir.make_folder("downloads") + "/" + name;
        TempFolder::write_file(download, "new");
        ASSERT_TRUE(w.workspace.install(download, w.active_folder).status);
    };
}

constexpr Side D = Side::Disabled;
constexpr Side A = Side::Active;
using K = PaneStatus::Kind;

class PaneFollowerTest : public ::testing::TestWithParam<FollowCase> {};

TEST_P(PaneFollowerTest, ShowsHighlightsAndSays) {
    PaneFollowerWorld w;
    for (const Step& step : GetParam().steps) {
        // A failed ASSERT inside a step leaves only that step's function, so this check is what
        // stops the test from going on with a half-made state.
        ASSERT_NO_FATAL_FAILURE(step(w));
    }
    EXPECT_EQ(w.workspace.info_pane().shown_addon(), GetParam().shown);
    EXPECT_EQ(w.workspace.selected_name(D), GetParam().disabled_highlight);
    EXPECT_EQ(w.workspace.selected_name(A), GetParam().active_highlight);
    EXPECT_EQ(w.workspace.follower().status().kind, GetParam().status);
    // Only these two kinds are checked for a name, and it has to be the add-on still shown in the
    // pane.
    if (GetParam().status == K::AddonDeleted || GetParam().status == K::AddonGone) {
        EXPECT_EQ(w.workspace.follower().status().name, GetParam().shown.value_or(QString()));
    }
    // Saves what is pending while the world's folders still exist. It comes after the checks
    // because a save can change the status they look at.
    w.workspace.info_pane().flush();
}

INSTANTIATE_TEST_SUITE_P(
    Events, PaneFollowerTest,
    ::testing::Values(
        FollowCase{"NothingPicked", {}, std::nullopt, "", "", K::StartUp},
        FollowCase{"PickActive", {pick(A, "a1.pak")}, "a1.pak", "", "a1.pak", K::StartUp},
        FollowCase{"PickDisabledAfterActive", {pick(A, "a1.pak"), pick(D, "d1.pak")}, "d1.pak", "d1.pak", "a1.pak",
                   K::StartUp},
        FollowCase{"PickOnAListWithNothingHighlighted", {pick(A, "a1.pak"), [](PaneFollowerWorld& w) { w.workspace.pick(D); }},
                   "a1.pak", "", "a1.pak", K::StartUp},
        // Click in the active list, then the disabled list, then Activate: the add-on activated
        // stays shown and is highlighted where it went.
        FollowCase{"ActivateTheShownAddOn", {pick(A, "a1.pak"), pick(D, "d1.pak"), move(D)}, "d1.pak", "", "d1.pak",
                   K::StartUp},
        FollowCase{"UnactivateTheShownAddOn", {pick(A, "a2.pak"), move(A)}, "a2.pak", "a2.pak", "", K::StartUp},
        FollowCase{"ActivateAnotherThanTheShown", {pick(D, "d1.pak"), pick(A, "a1.pak"), move(D)}, "a1.pak", "",
                   "d1.pak", K::StartUp},
        FollowCase{"ActivateThenUnactivateBack", {pick(D, "d2.pak"), move(D), move(A)}, "d2.pak", "d2.pak", "",
                   K::StartUp},
        FollowCase{"DragToTheOtherList", {pick(A, "a1.pak"), drag(A, "d2.pak")}, "a1.pak", "", "d2.pak", K::StartUp},
        FollowCase{"DragFromAFolderNoLongerShown",
                   {pick(A, "a1.pak"),
                    [](PaneFollowerWorld& w) { ASSERT_TRUE(w.workspace.move_dragged(A, w.dir.path(), "d2.pak")); }},
                   "a1.pak", "", "a1.pak", K::StartUp},
        FollowCase{"DeleteTheShownAddOn", {pick(D, "d1.pak"), remove_addon(D)}, "d1.pak", "", "", K::AddonDeleted},
        FollowCase{"DeleteAnotherThanTheShown", {pick(D, "d1.pak"), pick(A, "a1.pak"), remove_addon(D)}, "a1.pak", "",
                   "a1.pak", K::StartUp},
        FollowCase{"DeletedThenAnotherPicked", {pick(D, "d1.pak"), remove_addon(D), pick(A, "a2.pak")}, "a2.pak", "",
                   "a2.pak", K::StartUp},
        FollowCase{"DeletedThenAnInstall", {pick(D, "d1.pak"), remove_addon(D), install("new.pak")}, "d1.pak", "", "",
                   K::StartUp},
        FollowCase{"ShownFileRemovedOutside", {pick(A, "a1.pak"), outside_remove(A, "a1.pak")}, "a1.pak", "", "",
                   K::AddonGone},
        FollowCase{"ShownFileMovedOutsideToTheOtherFolder", {pick(A, "a1.pak"), outside_move(A, "a1.pak")}, "a1.pak",
                   "", "", K::StartUp},
        FollowCase{"ShownFileRemovedAndBack",
                   {pick(A, "a1.pak"), outside_remove(A, "a1.pak"), outside_create(D, "a1.pak")}, "a1.pak", "", "",
                   K::StartUp},
        FollowCase{"AnotherFileRemovedOutside", {pick(A, "a1.pak"), outside_remove(A, "a2.pak")}, "a1.pak", "",
                   "a1.pak", K::StartUp},
        FollowCase{"AnotherType", {pick(D, "d1.pak"), pick(A, "a1.pak"), show_type(2)}, "a1.pak", "d1.pak", "",
                   K::StartUp},
        FollowCase{"AnotherTypeThenTheShownFileRemoved",
                   {pick(A, "a1.pak"), show_type(2), outside_remove(A, "a1.pak")}, "a1.pak", "", "", K::StartUp},
        FollowCase{"EraseInfoEndsOnTheActiveList", {highlight(D, "d1.pak"), highlight(A, "a2.pak"), erase()}, "a2.pak",
                   "d1.pak", "a2.pak", K::StartUp},
        FollowCase{"EraseInfoWithOnlyADisabledHighlight", {highlight(D, "d2.pak"), erase()}, "d2.pak", "d2.pak", "",
                   K::StartUp}),
    test::CaseName());

// A save that fails comes first on the status line, whatever else there is to say.
TEST(PaneFollowerStatusTest, AFailedSaveComesFirstAndGivesWayToAGoodOne) {
    PaneFollowerWorld w;
    w.pick(A, "a1.pak");
    // Gets the save that follows showing an add-on out of the way, so that the later results come
    // from the typed notes alone.
    w.workspace.info_pane().flush();
    ASSERT_TRUE(QFile::remove(w.active_folder + "/a1.pak"));
    w.refresh();
    // Sets up the lower-ranking status first; without it the test could not show which of two
    // messages wins.
    ASSERT_EQ(w.workspace.follower().status().kind, K::AddonGone);
    const QString info = w.info_folder;
    // With its folder gone, the next info save has nowhere to write and must fail.
    ASSERT_TRUE(QDir(info).removeRecursively());
    w.workspace.info_pane().set_notes("typed");
    w.workspace.info_pane().flush();
    EXPECT_EQ(w.workspace.follower().status().kind, K::NotesNotSaved);
    EXPECT_FALSE(w.workspace.follower().status().detail.isEmpty());
    ASSERT_TRUE(QDir().mkpath(info));
    w.workspace.info_pane().set_notes("typed again");
    w.workspace.info_pane().flush();
    // The good save uncovers AddonGone again instead of StartUp: the failure had only hidden the
    // earlier status, and a1.pak is still missing.
    EXPECT_EQ(w.workspace.follower().status().kind, K::AddonGone);
}

}  // namespace
}  // namespace kitvane
