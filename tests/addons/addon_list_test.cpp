/*
 * Checks the list of the add-on files in one folder: what is listed, in which order, and what
 * becomes of folder and selection when the path or the disk changes. Tests fill a temporary
 * folder, give it to a list with set_folder and compare names with a literal or with
 * list_addon_files, which reads the folder directly. After a change on the disk they call refresh,
 * or take and put for a single name. The sorting tests hold sort_addon_names against a stable sort
 * by addon_name_less. The last test follows names that are not UTF-8 through a drag.
 */
#include "addons/addon_list.h"
#include "support/selectable_list.h"
#include "support/scoped_env.h"

#include "support/print_qt.h"
#include "support/case_name.h"
#include "support/temp_folder.h"
#include "support/child_process.h"
#include "platform/path_bytes.h"

#include <QDir>
#include <QFile>
#include <QMimeData>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <random>

namespace kitvane {
namespace {

using test::TempFolder;

struct ListingCase {
    std::string name;
    QStringList files;    // written as files of one byte
    QStringList folders;  // made as subfolders
    // The names in the exact order of the list, so a case checks the sorting together with the
    // choice of files.
    QStringList expected;
};

class ListingTest : public ::testing::TestWithParam<ListingCase> {
protected:
    TempFolder dir;
};

TEST_P(ListingTest, ListsTheVisibleRegularFilesSortedWithoutRegardToCase) {
    const ListingCase& c = GetParam();
    for (const QString& f : c.files)
        dir.write(f, "x");
    for (const QString& f : c.folders)
        dir.make_folder(f);
    test::SelectableList list;
    ASSERT_TRUE(list.set_folder(dir.path()));
    // The list object and the plain function are held to the same result, which lets the take and
    // put test further down use list_addon_files as its reference.
    EXPECT_EQ(list.names(), c.expected);
    EXPECT_EQ(list_addon_files(dir.path()), c.expected);
}

// Names that differ only in case are ordered by character code: M is 0x4D and m is 0x6D, so the
// three spellings come out as MAP, Map, map. Zone.pak is a folder in spite of its name, so the
// extension must not decide. .kitvane-notes stays listed because the start .kitvane- alone does
// not make a file a temporary one.
INSTANTIATE_TEST_SUITE_P(
    Folders, ListingTest,
    ::testing::Values(
        ListingCase{"Empty", {}, {}, {}},
        ListingCase{"EveryExtension", {"a.pak", "b.zip", "c", "d.ADF", "e.tar.gz"}, {}, {"a.pak", "b.zip", "c", "d.ADF", "e.tar.gz"}},
        // A hidden file is listed as the folder holds it; only the program's own temporary files
        // (of any process) are left out.
        ListingCase{"HiddenFilesListed", {".hidden", "..twice", "shown", ".pak"}, {}, {"..twice", ".hidden", ".pak", "shown"}},
        ListingCase{"OwnTemporaryFilesLeftOut",
                    {".kitvane-move-1-k3j9x", ".kitvane-save-" + QString::number(::getpid()) + "-k3j9x", ".kitvane-move-k3j9x",
                     ".kitvane-notes", "shown"},
                    {},
                    {".kitvane-notes", "shown"}},
        ListingCase{"SubfoldersLeftOut", {"file.pak"}, {"maps", "Zone.pak"}, {"file.pak"}},
        ListingCase{"CaseIgnoredInTheOrder", {"beta", "Alpha", "charlie", "Delta", "alpha2"}, {}, {"Alpha", "alpha2", "beta", "charlie", "Delta"}},
        ListingCase{"NamesEqualButForCaseInAFixedOrder", {"map", "MAP", "Map"}, {}, {"MAP", "Map", "map"}},
        ListingCase{"OddCharacters",
                    {"with space.pak", "back\\slash.pak", "quo\"te's.pak", "-leading-dash", "\u00fcber.pak", "\u65e5\u672c.pak",
                     "semi;colon$(x).pak"},
                    {},
                    {"-leading-dash", "back\\slash.pak", "quo\"te's.pak", "semi;colon$(x).pak", "with space.pak", "\u00fcber.pak",
                     "\u65e5\u672c.pak"}}),
    test::CaseName());

TEST(AddonListTest, SymbolicLinksCountAsWhatTheyPointTo) {
    TempFolder dir;
    dir.write("real.pak", "x");
    dir.make_folder("sub");
    // QFile::link takes the target first and the name of the link second. The link is listed under
    // its own name, beside the file it points to.
    ASSERT_TRUE(QFile::link(dir.file("real.pak"), dir.file("link.pak")));
    ASSERT_TRUE(QFile::link(dir.file("sub"), dir.file("folder-link")));
    // Making a link does not check its target, so this succeeds and leaves a link to nothing,
    // which must not be listed.
    ASSERT_TRUE(QFile::link(dir.file("missing"), dir.file("dangling.pak")));
    EXPECT_EQ(list_addon_files(dir.path()), QStringList({"link.pak", "real.pak"}));
}

// The working folder is never shown in place of a folder that was not set.
TEST(AddonListTest, StartsWithoutAFolder) {
    TempFolder dir;
    dir.write("here.pak", "x");
    // The working folder holds a file that could be listed. QDir takes an empty path for the
    // working folder, so a list that read its unset folder that way would show here.pak.
    const test::ScopedWorkingFolder cwd(dir.path());
    test::SelectableList list;
    EXPECT_TRUE(list.folder().isEmpty());
    EXPECT_TRUE(list.names().isEmpty());
    EXPECT_TRUE(list.selection().isEmpty());
    // Reading again with no folder set must list nothing too, not just the fresh list.
    list.refresh();
    EXPECT_EQ(list.names(), QStringList());
}

struct SeparatorCase {
    std::string name;
    QString suffix;
};

class TrailingSeparatorTest : public ::testing::TestWithParam<SeparatorCase> {};

// The folder is kept without trailing separators, so games, games/ and games// give the same text.
// Code that compares folders as strings relies on this.
TEST_P(TrailingSeparatorTest, ShowsTheSameFolderAndFiles) {
    TempFolder dir;
    const QString games = dir.make_folder("games");
    TempFolder::write_file(games + "/b.pak", "x");
    TempFolder::write_file(games + "/A.pak", "x");
    test::SelectableList list;
    ASSERT_TRUE(list.set_folder(games + GetParam().suffix));
    EXPECT_EQ(list.folder(), games);
    EXPECT_EQ(list.names(), QStringList({"A.pak", "b.pak"}));
    EXPECT_TRUE(list.select("b.pak"));
}

INSTANTIATE_TEST_SUITE_P(Paths, TrailingSeparatorTest,
                         ::testing::Values(SeparatorCase{"None", ""}, SeparatorCase{"One", "/"}, SeparatorCase{"Two", "//"}),
                         test::CaseName());

// Dropping separators has to stop at the root: without its slash the path would be empty, and
// set_folder refuses an empty path.
TEST(AddonListTest, TheRootKeepsItsSeparator) {
    test::SelectableList list;
    ASSERT_TRUE(list.set_folder("/"));
    EXPECT_EQ(list.folder(), "/");
}

struct BadFolderCase {
    std::string name;
    QString path;  // "<temp>" stands for the test's folder
};

class BadFolderTest : public ::testing::TestWithParam<BadFolderCase> {};

// A good folder with a selection is set first, so that the failing call has something to lose.
// Folder, names and selection must come through together; a list with the new path and the old
// names would point at files that are not there.
TEST_P(BadFolderTest, FailsAndLeavesTheListAsItWas) {
    TempFolder dir;
    const QString shown = dir.make_folder("shown");
    TempFolder::write_file(shown + "/a.pak", "x");
    dir.write("plain-file", "x");
    test::SelectableList list;
    ASSERT_TRUE(list.set_folder(shown));
    ASSERT_TRUE(list.select("a.pak"));

    // The temporary folder is known only at run time, so its path is put into a copy of the
    // parameter.
    QString path = GetParam().path;
    path.replace("<temp>", dir.path());
    EXPECT_FALSE(list.set_folder(path));
    EXPECT_EQ(list.folder(), shown);
    EXPECT_EQ(list.names(), QStringList({"a.pak"}));
    EXPECT_EQ(list.selection(), "a.pak");
}

INSTANTIATE_TEST_SUITE_P(Paths, BadFolderTest,
                         ::testing::Values(BadFolderCase{"Empty", ""}, BadFolderCase{"Missing", "<temp>/missing"},
                                           BadFolderCase{"MissingWithSeparator", "<temp>/missing/"},
                                           BadFolderCase{"AFile", "<temp>/plain-file"}),
                         test::CaseName());

TEST(AddonListTest, RefreshMatchesTheDiskAndKeepsTheSelectionWhileItsFileIsThere) {
    TempFolder dir;
    dir.write("a.pak", "x");
    dir.write("b.pak", "x");
    test::SelectableList list;
    ASSERT_TRUE(list.set_folder(dir.path()));
    ASSERT_TRUE(list.select("b.pak"));

    // The list is not told which file is new; refresh has to find it by reading the folder, and
    // the selection must survive that reading.
    dir.write("c.pak", "x");
    list.refresh();
    EXPECT_EQ(list.names(), QStringList({"a.pak", "b.pak", "c.pak"}));
    EXPECT_EQ(list.selection(), "b.pak");

    // When the selected file is gone the selection becomes empty and does not pass to a neighbour,
    // where a following delete would hit a file the user never chose.
    ASSERT_TRUE(QFile::remove(dir.file("b.pak")));
    list.refresh();
    EXPECT_EQ(list.names(), QStringList({"a.pak", "c.pak"}));
    EXPECT_TRUE(list.selection().isEmpty());
}

struct ChangeCase {
    std::string name;
    // Receives the outer temporary folder, so paths to the listed files start with games/.
    std::function<void(const TempFolder&)> change;
    QStringList expected;
};

class RefreshChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(RefreshChangeTest, SeesEveryChangeOfTheListedFiles) {
    TempFolder dir;
    const QString games = dir.make_folder("games");
    TempFolder::write_file(games + "/a.pak", "x");
    TempFolder::write_file(games + "/b.pak", "x");
    // The targets lie outside games, so only the link to them can appear in the list.
    dir.write("target.pak", "x");
    dir.make_folder("target-folder");
    ASSERT_TRUE(QFile::link(dir.file("target.pak"), games + "/link.pak"));
    test::SelectableList list;
    ASSERT_TRUE(list.set_folder(games));
    ASSERT_EQ(list.names(), QStringList({"a.pak", "b.pak", "link.pak"}));

    GetParam().change(dir);
    list.refresh();
    EXPECT_EQ(list.names(), GetParam().expected);
    // A second reading with no change in between must give the same names, so the result may not
    // depend on what the previous reading left behind.
    list.refresh();
    EXPECT_EQ(list.names(), GetParam().expected);
}

// A renamed file also has to take its new place in the order: A2.pak comes before b.pak, and
// .a.pak comes first. Two of the changes keep the name and alter only what kind of entry it stands
// for, so comparing names alone would miss them.
INSTANTIATE_TEST_SUITE_P(
    Changes, RefreshChangeTest,
    ::testing::Values(
        ChangeCase{"Nothing", [](const TempFolder&) {}, {"a.pak", "b.pak", "link.pak"}},
        ChangeCase{"FileRenamed", [](const TempFolder& d) { QFile::rename(d.file("games/a.pak"), d.file("games/A2.pak")); },
                   {"A2.pak", "b.pak", "link.pak"}},
        ChangeCase{"FileReplacedByAFolder",
                   [](const TempFolder& d) {
                       // The file is removed first because a folder cannot be made under a name
                       // that is taken.
                       QFile::remove(d.file("games/b.pak"));
                       d.make_folder("games/b.pak");
                   },
                   {"a.pak", "link.pak"}},
        ChangeCase{"LinkTurnedToAFolder",
                   [](const TempFolder& d) {
                       // The link keeps its name while its target turns from a file into a folder,
                       // so the kind has to be looked up through the link at each reading.
                       QFile::remove(d.file("games/link.pak"));
                       QFile::link(d.file("target-folder"), d.file("games/link.pak"));
                   },
                   {"a.pak", "b.pak"}},
        ChangeCase{"FileHidden", [](const TempFolder& d) { QFile::rename(d.file("games/a.pak"), d.file("games/.a.pak")); },
                   {".a.pak", "b.pak", "link.pak"}}),
    test::CaseName());

// refresh differs here from set_folder. set_folder refuses a missing folder and keeps the old
// names, while refresh keeps the path of a folder that has vanished and empties the names.
TEST(AddonListTest, AFolderThatVanishedListsNothingAndKeepsItsText) {
    TempFolder dir;
    const QString games = dir.make_folder("games");
    TempFolder::write_file(games + "/a.pak", "x");
    test::SelectableList list;
    ASSERT_TRUE(list.set_folder(games));
    ASSERT_TRUE(QDir(games).removeRecursively());
    list.refresh();
    EXPECT_EQ(list.folder(), games);
    EXPECT_TRUE(list.names().isEmpty());
}

// Both folders hold an a.pak, so a selection kept merely because the name is listed again would be
// noticed: the selection belongs to the folder as well as to the name.
TEST(AddonListTest, AnotherFolderDropsTheSelectionAndTheSameFolderKeepsIt) {
    TempFolder dir;
    const QString one = dir.make_folder("one");
    const QString two = dir.make_folder("two");
    TempFolder::write_file(one + "/a.pak", "x");
    TempFolder::write_file(two + "/a.pak", "x");
    test::SelectableList list;
    ASSERT_TRUE(list.set_folder(one));
    ASSERT_TRUE(list.select("a.pak"));
    // The added slash must not make this another folder, or the selection would be lost.
    ASSERT_TRUE(list.set_folder(one + "/"));
    EXPECT_EQ(list.selection(), "a.pak");
    ASSERT_TRUE(list.set_folder(two));
    EXPECT_TRUE(list.selection().isEmpty());
}

// The order ignores case but the selection does not: map.pak is not Map.pak. A path is refused
// even if it would lead to a file, because select compares it with the listed names.
TEST(AddonListTest, OnlyAListedNameCanBeSelected) {
    TempFolder dir;
    dir.write("Map.pak", "x");
    test::SelectableList list;
    ASSERT_TRUE(list.set_folder(dir.path()));
    EXPECT_FALSE(list.select("map.pak"));
    EXPECT_FALSE(list.select("../Map.pak"));
    EXPECT_FALSE(list.select(""));
    // The refused calls must leave nothing selected before the exact name is accepted.
    EXPECT_TRUE(list.selection().isEmpty());
    EXPECT_TRUE(list.select("Map.pak"));
    EXPECT_EQ(list.selection(), "Map.pak");
}

TEST(AddonListTest, SortingAgreesWithTheComparisonOfTwoNames) {
    // Names that share long beginnings, differ only in case, are prefixes of one another, or
    // hold characters beyond ASCII, in a scrambled order.
    QStringList names;
    const QStringList stems = {"map", "MAP", "Map_", "mapa", "ma", "m", "\u00c4rger", "\u00e4rger", "\u03a3\u03c3", "zz", "-x", "_"};
    // Joining the stems in pairs gives names that agree for a whole stem and then part, such as
    // mapMAP and mapmapa.
    for (const QString& a : stems)
        for (const QString& b : stems)
            names << a + b;
    // Equal names would fail the loop at the end, which wants each name strictly less than the
    // next.
    names.removeDuplicates();
    std::reverse(names.begin(), names.end());
    std::rotate(names.begin(), names.begin() + names.size() / 3, names.end());

    // The plain sort by the comparison is the reference. sort_addon_names may reach the order in
    // another way but has to end with the same list.
    QStringList expected = names;
    std::stable_sort(expected.begin(), expected.end(), addon_name_less);
    sort_addon_names(names);
    EXPECT_EQ(names, expected);
    // Strict order between neighbours means that no two different names tie, so the result does
    // not depend on the order in which the folder was read.
    for (qsizetype i = 1; i < names.size(); ++i)
        EXPECT_TRUE(addon_name_less(names[i - 1], names[i])) << names[i - 1].toStdString() << " " << names[i].toStdString();
}

struct SortCase {
    std::string name;
    QStringList starts;  // each name is one of these followed by a random tail
    // The length of a tail is drawn from 0 up to and including this; 0 leaves the bare starts.
    int longest_tail;
};

class SortingTest : public ::testing::TestWithParam<SortCase> {};

// Names made from shared starts and random tails of letters in both cases, digits and
// characters beyond ASCII come out in the order of addon_name_less, whatever their length.
TEST_P(SortingTest, AgreesWithTheComparisonOfTwoNames) {
    const SortCase& c = GetParam();
    const QString letters = QStringLiteral("aAbBzZ09-_. \u00e4\u00c4\u00df\u03a3\u03c3\u03c2\u0130i");
    // The fixed seed makes the generator repeat itself, so a failing list comes up again on the
    // next run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> tail_length(0, c.longest_tail);
    // The distribution includes both ends, hence the size less one; the full size would index past
    // the last letter.
    std::uniform_int_distribution<qsizetype> letter(0, letters.size() - 1);
    std::uniform_int_distribution<qsizetype> start(0, c.starts.size() - 1);
    QStringList names;
    for (int i = 0; i < 3000; ++i) {
        QString name = c.starts[start(random)];
        for (int n = tail_length(random); n > 0; --n)
            name += letters[letter(random)];
        // An empty start with a tail of length 0 gives an empty name, which no file can have.
        if (!name.isEmpty())
            names << name;
    }
    // Repeats are common with few starts and short tails: OnlyCaseDiffers draws 3000 names from
    // five starts without a tail, so at most five are left.
    names.removeDuplicates();

    QStringList expected = names;
    std::stable_sort(expected.begin(), expected.end(), addon_name_less);
    sort_addon_names(names);
    EXPECT_EQ(names, expected);
}

// Names with this start first differ after 41 characters, far beyond what a comparison of only the
// first few would see.
const QString kLongStart = QStringLiteral("Community-Map-Pack-Deluxe-Edition-Volume-");

// The cuts give Com, Comm, Commu, Communit, Community and a longer piece, so names end at
// different places within the same text and one can be the beginning of another. The upper and
// lower case copies make names agree over a long stretch in all but case.
INSTANTIATE_TEST_SUITE_P(
    Names, SortingTest,
    ::testing::Values(SortCase{"NoSharedStart", {QString()}, 12},
                      SortCase{"ANumberedSet", {kLongStart}, 4},
                      SortCase{"StartsThatDifferInCase", {kLongStart, kLongStart.toUpper(), kLongStart.toLower()}, 3},
                      SortCase{"StartsThatArePrefixesOfOneAnother",
                               {kLongStart.left(3), kLongStart.left(4), kLongStart.left(5), kLongStart.left(8),
                                kLongStart.left(9), kLongStart.left(20), kLongStart},
                               2},
                      SortCase{"OnlyCaseDiffers",
                               {QStringLiteral("abcdefgh"), QStringLiteral("ABCDEFGH"), QStringLiteral("AbCdEfGh"),
                                QStringLiteral("abcdefgH"), QStringLiteral("Abcdefgh")},
                               0}),
    test::CaseName());

}  // namespace
}  // namespace kitvane

namespace kitvane {
namespace {

struct MovedHereCase {
    std::string name;
    bool arrived;  // a file of that name arrived, else it left
    QString file;
    // Must be one of the files the test writes at its start, because the selection is asserted.
    QString selected;
    bool keeps_selection;
};

class TakeAndPutTest : public ::testing::TestWithParam<MovedHereCase> {};

// take and put show exactly what reading the folder again shows.
TEST_P(TakeAndPutTest, ShowWhatARereadShows) {
    const MovedHereCase& c = GetParam();
    TempFolder dir;
    // C.pak and c.pak are two files here, so the test needs a file system that tells case apart.
    for (const char* name : {"a.pak", "C.pak", "c.pak", "m map.pak", "Zed"})
        dir.write(name, "x");
    test::SelectableList list;
    ASSERT_TRUE(list.set_folder(dir.path()));
    ASSERT_TRUE(list.select(c.selected));
    // The disk changes first and the list is then told of that one name. There is no refresh, so
    // the names agree with a fresh reading only if put finds the right place and take removes the
    // right entry.
    if (c.arrived) {
        dir.write(c.file, "x");
        list.put(c.file);
    } else {
        // For gone.pak the removal fails because the file never existed, and the second half
        // accepts that. A file that exists but cannot be removed still stops the test.
        ASSERT_TRUE(QFile::remove(dir.file(c.file)) || !dir.exists(c.file));
        list.take(c.file);
    }
    EXPECT_EQ(list.names(), list_addon_files(dir.path()));
    EXPECT_EQ(list.selection(), c.keeps_selection ? c.selected : QString());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TakeAndPutTest,
    ::testing::Values(MovedHereCase{"ArrivedBetweenNames", true, "b.pak", "a.pak", true},
                      MovedHereCase{"ArrivedEqualButForCase", true, "A.pak", "a.pak", true},
                      MovedHereCase{"ArrivedFirst", true, "0.pak", "Zed", true},
                      MovedHereCase{"ArrivedLast", true, "zz", "Zed", true},
                      MovedHereCase{"ArrivedAlreadyListed", true, "C.pak", "C.pak", true},
                      MovedHereCase{"LeftSelected", false, "c.pak", "c.pak", false},
                      MovedHereCase{"LeftAnother", false, "C.pak", "c.pak", true},
                      MovedHereCase{"LeftNotListed", false, "gone.pak", "Zed", true}),
    test::CaseName());

}  // namespace
}  // namespace kitvane

namespace kitvane {
namespace {

// A drag carries the list's folder and names as their bytes: a name that is not UTF-8 arrives
// as itself, and never as its look-alike with U+FFFD.
TEST(AddonListDragTest, CarriesTheExactBytesOfEachName) {
    test::TempFolder dir;
    // The byte E9 followed by a dot is not valid UTF-8. A decoder that replaces it with U+FFFD
    // would produce exactly the second name, so with both files present a mix-up leads to a real
    // but wrong file.
    const QByteArray latin1("caf\xe9.pak");
    const QByteArray look_alike("caf\xef\xbf\xbd.pak");
    const QByteArray folder_bytes = path_bytes(dir.path()) + "/off\xe9";
    // The folder is made from its raw bytes with the system call, so no conversion from text can
    // alter the name.
    ASSERT_EQ(::mkdir(folder_bytes.constData(), 0700), 0);
    const QString folder = path_text(folder_bytes);
    for (const QByteArray& name : {latin1, look_alike, QByteArray("plain.pak")})
        test::write_bytes_file(folder_bytes + "/" + name, "x");
    AddonList list;
    ASSERT_TRUE(list.set_folder(folder));
    // Three rows show that the two similar names were not merged into one.
    ASSERT_EQ(list.rowCount(), 3);

    for (const QByteArray& name : {latin1, look_alike}) {
        const int row = list.row_of(path_text(name));
        ASSERT_GE(row, 0);
        // mimeData hands a new object to its caller, so the pointer has to own it.
        const std::unique_ptr<QMimeData> data(list.mimeData({list.index(row)}));
        const std::optional<AddonList::Dragged> dragged = AddonList::dragged(data.get());
        ASSERT_TRUE(dragged);
        // Folder and name are compared as bytes, since the bytes are what opens the file at the
        // other end.
        EXPECT_EQ(path_bytes(dragged->folder), path_bytes(list.folder()));
        ASSERT_EQ(dragged->names.size(), 1);
        EXPECT_EQ(path_bytes(dragged->names.constFirst()), name);
    }
    // A drag without data gives no value, and neither does one that carries the right type with
    // contents that do not parse. Callers have to test the result before they use it.
    EXPECT_FALSE(AddonList::dragged(nullptr));
    QMimeData foreign;
    foreign.setData("application/x-kitvane-addon", "not a drag of ours");
    EXPECT_FALSE(AddonList::dragged(&foreign));
}

}  // namespace
}  // namespace kitvane
