#include "addons/info_pane.h"

#include "records/open_files.h"
#include "support/print_qt.h"
#include "support/case_name.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kitvane {
namespace {

using test::TempFolder;

const QByteArray kDefaultRecord = "\"50\",\"NO INFO\"\r\n";
const QByteArray kSavedDefault = "50,\"NO INFO\"\r\n";

// The inode of a file: every save puts a new file in place, so an unchanged inode means
// nothing was written.
ino_t inode_of(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

class InfoPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        addons = dir.make_folder("addons");
        info = dir.make_folder("info");
        pane.set_info_folder(info + "/");
        ASSERT_TRUE(list.set_folder(addons));
    }
    void TearDown() override { EXPECT_EQ(open_record_files(), 0); }

    // Puts an add-on file in the list's folder and selects it.
    void pick(const QString& name) {
        TempFolder::write_file(addons + "/" + name, "x");
        list.refresh();
        ASSERT_TRUE(list.select(name));
    }
    QByteArray info_bytes(const QString& name) const { return TempFolder::read_file(info + "/" + name + ".ADF"); }
    void write_info(const QString& name, const QByteArray& bytes) const { TempFolder::write_file(info + "/" + name + ".ADF", bytes); }

    TempFolder dir;
    QString addons, info;
    AddonList list;
    SystemFileSystem fs;
    InfoPane pane{fs};
};

TEST_F(InfoPaneTest, StartsWithTheInitialTexts) {
    EXPECT_FALSE(pane.shown_addon().has_value());
    EXPECT_EQ(pane.rating(), 50);
    EXPECT_EQ(pane.notes(), "There is no current info about this addon \r\nrecorded.\r\n");
    EXPECT_EQ(pane.pane_caption(), "Addon Info");
    EXPECT_EQ(pane.rating_caption(), "Rating");
}

TEST_F(InfoPaneTest, AMissingFileGetsTheDefaultRecordAndThenTheSavedOne) {
    pick("map.pak");
    QByteArray when_notes_shown;
    QObject::connect(&pane, &InfoPane::notes_set, [&] { when_notes_shown = info_bytes("map.pak"); });

    pane.show_info(list);

    EXPECT_EQ(when_notes_shown, kDefaultRecord);  // the default, before the notes' own save
    EXPECT_EQ(info_bytes("map.pak"), kSavedDefault);
    EXPECT_EQ(pane.shown_addon(), "map.pak");
    EXPECT_EQ(pane.pane_caption(), " Addon Info - map.pak");
    EXPECT_EQ(pane.rating(), 50);
    EXPECT_EQ(pane.notes(), "NO INFO");
    EXPECT_EQ(pane.rating_caption(), "Rating");  // the rating did not change
}

TEST_F(InfoPaneTest, AStoredInfoIsShownAndWrittenBackAsItWas) {
    pick("map.pak");
    const QByteArray stored = "73,\"first line, with a comma\r\nsecond line\r\n\"\r\n";
    write_info("map.pak", stored);
    QStringList captions;
    QObject::connect(&pane, &InfoPane::rating_caption_changed, [&](const QString& c) { captions << c; });

    pane.show_info(list);

    EXPECT_EQ(pane.rating(), 73);
    EXPECT_EQ(pane.notes(), "first line, with a comma\r\nsecond line\r\n");
    EXPECT_EQ(pane.rating_caption(), "Rating : 73%");
    EXPECT_EQ(captions, QStringList({"Rating : 73%"}));
    EXPECT_EQ(info_bytes("map.pak"), stored);
}

TEST_F(InfoPaneTest, ARatingStoredAsTextIsAccepted) {
    pick("map.pak");
    write_info("map.pak", "\"64\",\"kept\"\r\n");
    pane.show_info(list);
    EXPECT_EQ(pane.rating(), 64);
    EXPECT_EQ(pane.notes(), "kept");
    EXPECT_EQ(info_bytes("map.pak"), "64,\"kept\"\r\n");
}

struct DamagedCase {
    std::string name;
    QByteArray bytes;
};

class DamagedInfoTest : public InfoPaneTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedInfoTest, IsReplacedByTheDefault) {
    pick("map.pak");
    write_info("map.pak", GetParam().bytes);
    pane.show_info(list);
    EXPECT_EQ(pane.rating(), 50);
    EXPECT_EQ(pane.notes(), "NO INFO");
    EXPECT_EQ(info_bytes("map.pak"), kSavedDefault);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedInfoTest,
                         ::testing::Values(DamagedCase{"RatingZero", "0,\"notes\"\r\n"},
                                           DamagedCase{"Rating101", "101,\"notes\"\r\n"},
                                           DamagedCase{"RatingNegative", "-5,\"notes\"\r\n"},
                                           DamagedCase{"RatingNotANumber", "\"lots\",\"notes\"\r\n"},
                                           DamagedCase{"RatingTooLargeForAWholeNumber", "40000,\"notes\"\r\n"},
                                           DamagedCase{"SecondFieldMissing", "70\r\n"},
                                           DamagedCase{"EmptyFile", ""}),
                         test::CaseName());

TEST_F(InfoPaneTest, MultiLineNotesWithCommasSurviveSavingAndShowingAgain) {
    pick("a.pak");
    pick("b.pak");
    ASSERT_TRUE(list.select("a.pak"));
    pane.show_info(list);
    const QString plain_notes = "Good, but slow.\r\nSecond line, plain\r\n\r\nlast";
    pane.set_notes(plain_notes);
    pane.set_rating(88);

    ASSERT_TRUE(list.select("b.pak"));
    pane.show_info(list);
    EXPECT_EQ(pane.notes(), "NO INFO");
    ASSERT_TRUE(list.select("a.pak"));
    pane.show_info(list);
    EXPECT_EQ(pane.notes(), plain_notes);
    EXPECT_EQ(pane.rating(), 88);
}

TEST_F(InfoPaneTest, NothingIsWrittenBeforeAnAddOnIsShown) {
    pane.set_notes("typed before anything was clicked");
    pane.set_rating(12);
    EXPECT_EQ(pane.notes(), "typed before anything was clicked");
    EXPECT_EQ(pane.rating_caption(), "Rating : 12%");
    EXPECT_TRUE(QDir(info).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(InfoPaneTest, ClickingTheShownAddOnAgainWritesNothing) {
    pick("map.pak");
    write_info("map.pak", "70,\"notes\"\r\n");
    pane.show_info(list);
    const ino_t before = inode_of(info + "/map.pak.ADF");
    ASSERT_NE(before, ino_t(0));
    pane.show_info(list);
    EXPECT_EQ(inode_of(info + "/map.pak.ADF"), before);
    EXPECT_EQ(info_bytes("map.pak"), "70,\"notes\"\r\n");
}

TEST_F(InfoPaneTest, OnlyARealChangeSaves) {
    pick("map.pak");
    pane.show_info(list);
    const ino_t before = inode_of(info + "/map.pak.ADF");
    pane.set_rating(50);
    pane.set_notes("NO INFO");
    EXPECT_EQ(inode_of(info + "/map.pak.ADF"), before);
    pane.set_rating(51);
    EXPECT_NE(inode_of(info + "/map.pak.ADF"), before);
    EXPECT_EQ(info_bytes("map.pak"), "51,\"NO INFO\"\r\n");
    EXPECT_EQ(pane.rating_caption(), "Rating : 51%");
}

TEST_F(InfoPaneTest, ShowingAnAddOnWithTheSameRatingLeavesTheCaption) {
    pick("a.pak");
    write_info("a.pak", "50,\"a\"\r\n");
    pane.show_info(list);
    EXPECT_EQ(pane.rating_caption(), "Rating");
}

struct RatingCase {
    std::string name;
    int given;
    int kept;
};

class RatingRangeTest : public InfoPaneTest, public ::testing::WithParamInterface<RatingCase> {};

TEST_P(RatingRangeTest, IsKeptWithinOneToAHundred) {
    pick("map.pak");
    pane.show_info(list);
    pane.set_rating(GetParam().given);
    EXPECT_EQ(pane.rating(), GetParam().kept);
    EXPECT_EQ(info_bytes("map.pak"), QByteArray::number(GetParam().kept) + ",\"NO INFO\"\r\n");
}

INSTANTIATE_TEST_SUITE_P(Values, RatingRangeTest,
                         ::testing::Values(RatingCase{"Lowest", 1, 1}, RatingCase{"Highest", 100, 100},
                                           RatingCase{"Zero", 0, 1}, RatingCase{"OverAHundred", 101, 100}),
                         test::CaseName());

// The info file is found at one path whether or not the info folder text ends with a
// separator, and nothing is written beside the folder.
struct FolderTextCase {
    std::string name;
    QString suffix;
};

class InfoFolderTextTest : public InfoPaneTest, public ::testing::WithParamInterface<FolderTextCase> {};

TEST_P(InfoFolderTextTest, ReadsAndSavesTheSameFile) {
    pane.set_info_folder(info + GetParam().suffix);
    pick("map.pak");
    write_info("map.pak", "20,\"old\"\r\n");
    pane.show_info(list);
    EXPECT_EQ(pane.rating(), 20);
    pane.set_notes("new");
    EXPECT_EQ(info_bytes("map.pak"), "20,\"new\"\r\n");
    EXPECT_FALSE(QFile::exists(info + "map.pak.ADF"));
    EXPECT_EQ(pane.info_path("map.pak"), info + "/map.pak.ADF");
}

INSTANTIATE_TEST_SUITE_P(Texts, InfoFolderTextTest,
                         ::testing::Values(FolderTextCase{"WithSeparator", "/"}, FolderTextCase{"WithoutSeparator", ""}),
                         test::CaseName());

TEST_F(InfoPaneTest, EraseInfoDeletesInTheInfoFolderOnly) {
    const QString program = dir.make_folder("program");
    AddonList disabled;
    ASSERT_TRUE(disabled.set_folder(dir.make_folder("disabled")));
    TempFolder::write_file(disabled.folder() + "/off.pak", "x");
    disabled.refresh();
    ASSERT_TRUE(disabled.select("off.pak"));
    pick("on.pak");
    write_info("off.pak", "10,\"off notes\"\r\n");
    write_info("on.pak", "90,\"on notes\"\r\n");
    TempFolder::write_file(program + "/off.pak.ADF", "unrelated");
    TempFolder::write_file(program + "/on.pak.ADF", "unrelated");

    pane.erase_info(disabled, list);

    // The first default is saved again when its notes replace the pane's; the second changes
    // nothing in the pane and stays as written.
    EXPECT_EQ(info_bytes("off.pak"), kSavedDefault);
    EXPECT_EQ(info_bytes("on.pak"), kDefaultRecord);
    EXPECT_EQ(pane.shown_addon(), "on.pak");
    EXPECT_EQ(pane.rating(), 50);
    EXPECT_EQ(pane.notes(), "NO INFO");
    EXPECT_EQ(TempFolder::read_file(program + "/off.pak.ADF"), "unrelated");
    EXPECT_EQ(TempFolder::read_file(program + "/on.pak.ADF"), "unrelated");
}

TEST_F(InfoPaneTest, AnEmptySelectionNamesNoInfoFile) {
    write_info("", "33,\"belongs to nobody\"\r\n");
    AddonList disabled;
    ASSERT_TRUE(disabled.set_folder(dir.make_folder("disabled")));
    pick("on.pak");

    pane.show_info(disabled);
    EXPECT_FALSE(pane.shown_addon().has_value());
    EXPECT_EQ(pane.pane_caption(), "Addon Info");

    pane.erase_info(disabled, list);
    EXPECT_EQ(info_bytes(""), "33,\"belongs to nobody\"\r\n");
    EXPECT_EQ(pane.shown_addon(), "on.pak");
    EXPECT_EQ(info_bytes("on.pak"), kSavedDefault);
    EXPECT_TRUE(pane.info_path("").isEmpty());
}

TEST_F(InfoPaneTest, AnAddOnKeepsItsInfoWhenItMovesBetweenFolders) {
    pick("map.pak");
    write_info("map.pak", "77,\"moved\"\r\n");
    AddonList other;
    const QString elsewhere = dir.make_folder("elsewhere");
    ASSERT_TRUE(QFile::rename(addons + "/map.pak", elsewhere + "/map.pak"));
    ASSERT_TRUE(other.set_folder(elsewhere));
    ASSERT_TRUE(other.select("map.pak"));
    pane.show_info(other);
    EXPECT_EQ(pane.rating(), 77);
    EXPECT_EQ(pane.notes(), "moved");
}

TEST_F(InfoPaneTest, ShowingNothingGoesBackToTheInitialTextsAndWritesNothing) {
    pick("map.pak");
    pane.show_info(list);
    pane.set_rating(70);
    pane.set_notes("mine");
    const ino_t saved = inode_of(info + "/map.pak.ADF");
    QStringList shown;
    QObject::connect(&pane, &InfoPane::shown_addon_changed, [&shown](const QString& name) { shown << name; });

    pane.show_nothing();
    EXPECT_FALSE(pane.shown_addon().has_value());
    EXPECT_EQ(shown, QStringList({QString()}));
    EXPECT_EQ(pane.pane_caption(), "Addon Info");
    EXPECT_EQ(pane.rating_caption(), "Rating");
    EXPECT_EQ(pane.rating(), 50);
    EXPECT_EQ(pane.notes(), kInitialNotes);
    // Nothing is saved: not the show itself, not a change made while nothing is shown.
    pane.set_notes("typed into nothing");
    pane.set_rating(3);
    EXPECT_EQ(info_bytes("map.pak"), "70,\"mine\"\r\n");
    EXPECT_EQ(inode_of(info + "/map.pak.ADF"), saved);
    EXPECT_EQ(QDir(info).entryList(QDir::Files), QStringList({"map.pak.ADF"}));

    // Showing nothing again changes nothing; showing the add-on again shows its info.
    pane.show_nothing();
    EXPECT_EQ(shown.size(), 1);
    pane.show_info(list);
    EXPECT_EQ(pane.notes(), "mine");
    EXPECT_EQ(pane.rating(), 70);
}

TEST_F(InfoPaneTest, TellsWhetherTheInfoFolderExists) {
    EXPECT_TRUE(pane.info_folder_exists());  // "<info>/"
    pane.set_info_folder(info);
    EXPECT_TRUE(pane.info_folder_exists());
    pane.set_info_folder(info + "\\");  // the other system's separator names no folder here
    EXPECT_FALSE(pane.info_folder_exists());
    pane.set_info_folder(dir.file("nowhere/"));
    EXPECT_FALSE(pane.info_folder_exists());
    pane.set_info_folder(QString());
    EXPECT_FALSE(pane.info_folder_exists());
    TempFolder::write_file(dir.file("a file"), "x");
    pane.set_info_folder(dir.file("a file"));
    EXPECT_FALSE(pane.info_folder_exists());
}

class OddNameInfoTest : public InfoPaneTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(OddNameInfoTest, GetsItsOwnInfoFileBesideTheOthers) {
    const QString name = QString::fromUtf8(GetParam().bytes);
    pick(name);
    pane.show_info(list);
    pane.set_rating(61);
    EXPECT_EQ(info_bytes(name), "61,\"NO INFO\"\r\n");
    EXPECT_EQ(QDir(info).entryList(QDir::Files | QDir::Hidden), QStringList({name + ".ADF"}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"addons", "info"}));
}

INSTANTIATE_TEST_SUITE_P(Names, OddNameInfoTest,
                         ::testing::Values(DamagedCase{"Space", "my map.pak"}, DamagedCase{"Backslash", "up\\..\\..\\x.pak"},
                                           DamagedCase{"Quotes", "say \"hi\" it's.pak"}, DamagedCase{"LeadingDash", "-rf"},
                                           DamagedCase{"NonAscii", "\xc3\xbc\x62\x65r \xe6\x97\xa5.pak"}),
                         test::CaseName());

}  // namespace
}  // namespace kitvane
