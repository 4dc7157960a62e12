#include "addons/info_pane.h"
#include "support/selectable_list.h"

#include "records/open_files.h"
#include "records/record_writer.h"
#include "support/print_qt.h"
#include "support/case_name.h"
#include "support/permission_checks.h"
#include "support/faulty_file_system.h"
#include "support/temp_folder.h"
#include "support/waits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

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
    void TearDown() override {
        pane.flush();
        EXPECT_EQ(open_record_files(), 0);
    }

    // Puts an add-on file in the list's folder and selects it.
    void pick(const QString& name) {
        TempFolder::write_file(addons + "/" + name, "x");
        list.refresh();
        ASSERT_TRUE(list.select(name));
    }
    // An info file once every save made so far is on the disk.
    QByteArray info_bytes(const QString& name) {
        pane.flush();
        return TempFolder::read_file(info + "/" + name + ".ADF");
    }
    ino_t info_inode(const QString& name) {
        pane.flush();
        return inode_of(info + "/" + name + ".ADF");
    }
    void write_info(const QString& name, const QByteArray& bytes) const { TempFolder::write_file(info + "/" + name + ".ADF", bytes); }
    // The pane reads on a thread of its own: there too, from now on, permissions are checked
    // as for any user.
    void check_permissions_when_reading() {
        pane.set_before_read([](const QString&) { thread_local test::ScopedPermissionChecks checks; });
    }

    TempFolder dir;
    QString addons, info;
    test::SelectableList list;
    // The real file system with a trash of its own: a damaged info file goes there.
    test::FaultyFileSystem fs;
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

    pane.show_info(list.selection());
    ASSERT_TRUE(test::read_shown(pane));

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

    pane.show_info(list.selection());
    ASSERT_TRUE(test::read_shown(pane));

    EXPECT_EQ(pane.rating(), 73);
    EXPECT_EQ(pane.notes(), "first line, with a comma\r\nsecond line\r\n");
    EXPECT_EQ(pane.rating_caption(), "Rating : 73%");
    EXPECT_EQ(captions, QStringList({"Rating : 73%"}));
    EXPECT_EQ(info_bytes("map.pak"), stored);
}

// A good record is shown as the file holds it, and showing it writes nothing: the file keeps
// its bytes (its code page, a rating stored as text) until the user changes something.
struct GoodRecordCase {
    std::string name;
    QByteArray bytes;
    int rating;
    QString notes;
};

class GoodRecordTest : public InfoPaneTest, public ::testing::WithParamInterface<GoodRecordCase> {};

TEST_P(GoodRecordTest, IsShownAndLeftAsItIsUntilChanged) {
    pick("map.pak");
    write_info("map.pak", GetParam().bytes);
    const ino_t before = info_inode("map.pak");
    pane.show_info(list.selection());
    ASSERT_TRUE(test::read_shown(pane));
    EXPECT_EQ(pane.rating(), GetParam().rating);
    EXPECT_EQ(pane.notes(), GetParam().notes);
    EXPECT_EQ(info_bytes("map.pak"), GetParam().bytes);
    EXPECT_EQ(info_inode("map.pak"), before);

    // A change by the user writes the record in the program's own form.
    pane.set_notes(GetParam().notes + " and more");
    EXPECT_EQ(info_bytes("map.pak"),
              QByteArray::number(GetParam().rating) + ",\"" + (GetParam().notes + " and more").toUtf8() + "\"\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Files, GoodRecordTest,
    ::testing::Values(GoodRecordCase{"Utf8", "73,\"caf\xc3\xa9 cr\xc3\xa8me\"\r\n", 73, "café crème"},
                      GoodRecordCase{"Windows1252", "73,\"caf\xe9 cr\xe8me \x80\"\r\n", 73, "café crème €"},
                      GoodRecordCase{"RatingStoredAsText", "\"64\",\"kept\"\r\n", 64, "kept"},
                      GoodRecordCase{"NoLineEnd", "12,\"short\"", 12, "short"}),
    test::CaseName());

struct DamagedCase {
    std::string name;
    QByteArray bytes;
};

class DamagedInfoTest : public InfoPaneTest, public ::testing::WithParamInterface<DamagedCase> {};

// The default takes the damaged file's place, and the damaged file goes to the trash, whole.
TEST_P(DamagedInfoTest, IsReplacedByTheDefaultAndKeptInTheTrash) {
    pick("map.pak");
    write_info("map.pak", GetParam().bytes);
    QStringList set_aside;
    QObject::connect(&pane, &InfoPane::info_set_aside, [&](const QString& name, const QString& place, bool in_trash) {
        EXPECT_TRUE(in_trash);
        set_aside << name << place;
    });
    pane.show_info(list.selection());
    ASSERT_TRUE(test::read_shown(pane));
    EXPECT_EQ(pane.rating(), 50);
    EXPECT_EQ(pane.notes(), "NO INFO");
    EXPECT_EQ(info_bytes("map.pak"), kSavedDefault);
    ASSERT_EQ(fs.trashed.size(), 1);
    EXPECT_EQ(TempFolder::read_file(fs.trashed.constFirst()), GetParam().bytes);
    EXPECT_EQ(set_aside, QStringList({"map.pak", fs.trashed.constFirst()}));
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedInfoTest,
                         ::testing::Values(DamagedCase{"RatingZero", "0,\"notes\"\r\n"},
                                           DamagedCase{"Rating101", "101,\"notes\"\r\n"},
                                           DamagedCase{"RatingNegative", "-5,\"notes\"\r\n"},
                                           DamagedCase{"RatingNotANumber", "\"lots\",\"notes\"\r\n"},
                                           DamagedCase{"RatingTooLargeForAWholeNumber", "40000,\"notes\"\r\n"},
                                           DamagedCase{"SecondFieldMissing", "70\r\n"},
                                           DamagedCase{"NotesWithoutARating", "just some notes without a rating"},
                                           DamagedCase{"BinaryBytes", QByteArray("\x00\x01\xff\xfe,\x7f\"\x00z\r\n\x89PNG", 16)}),
                         test::CaseName());

TEST_F(InfoPaneTest, AnEmptyInfoFileIsReplacedWithoutBeingKept) {
    pick("map.pak");
    write_info("map.pak", "");
    pane.show_info(list.selection());
    ASSERT_TRUE(test::read_shown(pane));
    EXPECT_EQ(info_bytes("map.pak"), kSavedDefault);
    EXPECT_TRUE(fs.trashed.isEmpty());
    EXPECT_EQ(QDir(info).entryList(QDir::Files | QDir::Hidden), QStringList({"map.pak.ADF"}));
}

// Where the trash does not take the damaged file it is kept beside the new one under a free
// name; where it cannot be moved at all it is kept in place and nothing is written over it.
struct SetAsideCase {
    std::string name;
    QStringList already_there;  // names in the info folder before the click
    int rename_error;           // the rename aside fails with this (0: it works)
    QString kept_as;            // where the damaged bytes are afterwards
};

class DamagedBesideTest : public InfoPaneTest, public ::testing::WithParamInterface<SetAsideCase> {};

TEST_P(DamagedBesideTest, KeepsTheDamagedBytes) {
    const SetAsideCase& c = GetParam();
    const QByteArray damaged = "just some notes without a rating";
    pick("map.pak");
    write_info("map.pak", damaged);
    for (const QString& name : c.already_there)
        TempFolder::write_file(info + "/" + name, name.toUtf8());
    fs.fail(test::FaultyFileSystem::Step::Trash, 1, ENOTSUP);
    if (c.rename_error != 0)
        fs.fail(test::FaultyFileSystem::Step::Rename, 1, c.rename_error);
    QStringList places, reports;
    QObject::connect(&pane, &InfoPane::info_set_aside,
                     [&](const QString&, const QString& place, bool in_trash) { places << place << (in_trash ? "trash" : "beside"); });
    QObject::connect(&pane, &InfoPane::info_saved, [&](const Status& status) { reports << status.message(); });

    pane.show_info(list.selection());
    ASSERT_TRUE(test::read_shown(pane));
    pane.set_notes("typed after the click");
    pane.flush();

    EXPECT_EQ(pane.rating(), 50);
    EXPECT_EQ(TempFolder::read_file(info + "/" + c.kept_as), damaged);
    for (const QString& name : c.already_there)
        EXPECT_EQ(TempFolder::read_file(info + "/" + name), name.toUtf8()) << name.toStdString();
    if (c.rename_error == 0) {
        EXPECT_EQ(places, QStringList({info + "/" + c.kept_as, "beside"}));
        EXPECT_EQ(info_bytes("map.pak"), "50,\"typed after the click\"\r\n");
    } else {
        EXPECT_TRUE(places.isEmpty());
        ASSERT_FALSE(reports.isEmpty());
        EXPECT_TRUE(reports.constLast().contains("damaged")) << reports.constLast().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, DamagedBesideTest,
    ::testing::Values(SetAsideCase{"Beside", {}, 0, "map.pak.ADF.damaged"},
                      SetAsideCase{"BesideAnEarlierOne", {"map.pak.ADF.damaged"}, 0, "map.pak.ADF.damaged-2"},
                      SetAsideCase{"BesideTwoEarlierOnes", {"map.pak.ADF.damaged", "map.pak.ADF.damaged-2"}, 0,
                                   "map.pak.ADF.damaged-3"},
                      SetAsideCase{"NowhereToGo", {}, EACCES, "map.pak.ADF"}),
    test::CaseName());

TEST_F(InfoPaneTest, MultiLineNotesWithCommasSurviveSavingAndShowingAgain) {
    pick("a.pak");
    pick("b.pak");
    ASSERT_TRUE(list.select("a.pak"));
    pane.show_info(list.selection());
    ASSERT_TRUE(test::read_shown(pane));
    const QString plain_notes = "Good, but slow.\r\nSecond line, plain\r\n\r\nlast";
    pane.set_notes(plain_notes);
    pane.set_rating(88);

    ASSERT_TRUE(list.select("b.pak"));
    pane.show_info(list.selection());
    ASSERT_TRUE(test::read_shown(pane));
    EXPECT_EQ(pane.notes(), "NO INFO");
    ASSERT_TRUE(list.select("a.pak"));
    pane.show_info(list.selection());
    ASSERT_TRUE(test::read_shown(pane));
    EXPECT_EQ(pane.notes(), plain_notes);
    EXPECT_EQ(pane.rating(), 88);
}

TEST_F(InfoPaneTest, NothingIsWrittenBeforeAnAddOnIsShown) {
    pane.set_notes("typed before anything was clicked");
    pane.set_rating(12);
    pane.flush();
    EXPECT_EQ(pane.notes(), "typed before anything was clicked");
    EXPECT_EQ(pane.rating_caption(), "Rating : 12%");
    EXPECT_TRUE(QDir(info).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(InfoPaneTest, ClickingTheShownAddOnAgainWritesNothing) {
    pick("map.pak");
    write_info("map.pak", "70,\"notes\"\r\n");
    pane.show_info(list.selection());
    ASSERT_TRUE(test::read_shown(pane));
    const ino_t before = info_inode("map.pak");
    ASSERT_NE(before, ino_t(0));
    pane.show_info(list.selection());
    ASSERT_TRUE(test::read_shown(pane));
    EXPECT_EQ(info_inode("map.pak"), before);
    EXPECT_EQ(info_bytes("map.pak"), "70,\"notes\"\r\n");
}

TEST_F(InfoPaneTest, OnlyARealChangeSaves) {
    pick("map.pak");
    pane.show_info(list.selection());
    ASSERT_TRUE(test::read_shown(pane));
    const ino_t before = info_inode("map.pak");
    pane.set_rating(50);
    pane.set_notes("NO INFO");
    EXPECT_EQ(info_inode("map.pak"), before);
    pane.set_rating(51);
    EXPECT_NE(info_inode("map.pak"), before);
    EXPECT_EQ(info_bytes("map.pak"), "51,\"NO INFO\"\r\n");
    EXPECT_EQ(pane.rating_caption(), "Rating : 51%");
}

TEST_F(InfoPaneTest, ShowingAnAddOnWithTheSameRatingLeavesTheCaption) {
    pick("a.pak");
    write_info("a.pak", "50,\"a\"\r\n");
    pane.show_info(list.selection());
    ASSERT_TRUE(test::read_shown(pane));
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
    pane.show_info(list.selection());
    ASSERT_TRUE(test::read_shown(pane));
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
    pane.show_info(list.selection());
    ASSERT_TRUE(test::read_shown(pane));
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
    test::SelectableList disabled;
    ASSERT_TRUE(disabled.set_folder(dir.make_folder("disabled")));
    TempFolder::write_file(disabled.folder() + "/off.pak", "x");
    disabled.refresh();
    ASSERT_TRUE(disabled.select("off.pak"));
    pick("on.pak");
    write_info("off.pak", "10,\"off notes\"\r\n");
    write_info("on.pak", "90,\"on notes\"\r\n");
    TempFolder::write_file(program + "/off.pak.ADF", "unrelated");
    TempFolder::write_file(program + "/on.pak.ADF", "unrelated");

    pane.erase_info(disabled.selection(), list.selection());
    ASSERT_TRUE(test::read_shown(pane));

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
    test::SelectableList disabled;
    ASSERT_TRUE(disabled.set_folder(dir.make_folder("disabled")));
    pick("on.pak");

    pane.show_info(disabled.selection());
    ASSERT_TRUE(test::read_shown(pane));
    EXPECT_FALSE(pane.shown_addon().has_value());
    EXPECT_EQ(pane.pane_caption(), "Addon Info");

    pane.erase_info(disabled.selection(), list.selection());
    ASSERT_TRUE(test::read_shown(pane));
    EXPECT_EQ(info_bytes(""), "33,\"belongs to nobody\"\r\n");
    EXPECT_EQ(pane.shown_addon(), "on.pak");
    EXPECT_EQ(info_bytes("on.pak"), kSavedDefault);
    EXPECT_TRUE(pane.info_path("").isEmpty());
}

TEST_F(InfoPaneTest, AnAddOnKeepsItsInfoWhenItMovesBetweenFolders) {
    pick("map.pak");
    write_info("map.pak", "77,\"moved\"\r\n");
    test::SelectableList other;
    const QString elsewhere = dir.make_folder("elsewhere");
    ASSERT_TRUE(QFile::rename(addons + "/map.pak", elsewhere + "/map.pak"));
    ASSERT_TRUE(other.set_folder(elsewhere));
    ASSERT_TRUE(other.select("map.pak"));
    pane.show_info(other.selection());
    ASSERT_TRUE(test::read_shown(pane));
    EXPECT_EQ(pane.rating(), 77);
    EXPECT_EQ(pane.notes(), "moved");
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
    pane.show_info(list.selection());
    ASSERT_TRUE(test::read_shown(pane));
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

// An info file that is there but cannot be read: shown with the defaults, never written over,
// and every save of it reported as failed until it is shown again.
struct UnreadableCase {
    std::string name;
    // Puts the unreadable file at `path`; returns why a test cannot, or nothing.
    std::function<std::optional<QString>(const QString& path)> make;
    // What the file is afterwards, to compare before and after.
    std::function<QByteArray(const QString& path)> state;
};

// A file of mode 0200 holding real notes.
std::optional<QString> make_write_only(const QString& path) {
    TempFolder::write_file(path, "77,\"notes nobody may lose\"\r\n");
    ::chmod(QFile::encodeName(path).constData(), 0200);
    return std::nullopt;
}
QByteArray contents(const QString& path) { return TempFolder::read_file(path); }

// A link to this process's own memory, whose first page is never mapped: opening it works,
// reading it fails with an I/O error.
std::optional<QString> make_io_error(const QString& path) {
    if (!QFile::link(QStringLiteral("/proc/self/mem"), path))
        return QStringLiteral("cannot make a link to /proc/self/mem");
    return std::nullopt;
}
QByteArray link_target(const QString& path) { return QFile::encodeName(QFileInfo(path).symLinkTarget()); }

class UnreadableInfoTest : public InfoPaneTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableInfoTest, IsShownWithTheDefaultsAndKept) {
    pick("map.pak");
    const QString path = info + "/map.pak.ADF";
    if (const std::optional<QString> why_not = GetParam().make(path))
        GTEST_SKIP() << why_not->toStdString();
    const QByteArray before = GetParam().state(path);
    QStringList reports;
    QObject::connect(&pane, &InfoPane::info_saved, [&](const Status& status) { reports << status.message(); });
    {
        test::ScopedPermissionChecks checks;
        if (!checks.active())
            GTEST_SKIP() << checks.reason().toStdString();
        check_permissions_when_reading();
        pane.show_info(list.selection());
        ASSERT_TRUE(test::read_shown(pane));
        pane.set_notes("typed over it");
        pane.set_rating(90);
        pane.flush();
    }

    EXPECT_EQ(pane.shown_addon(), "map.pak");
    EXPECT_EQ(pane.notes(), "typed over it");
    EXPECT_EQ(GetParam().state(path), before);
    // The default notes shown, the typed notes, the rating: each save refused.
    ASSERT_EQ(reports.size(), 3);
    for (const QString& report : reports)
        EXPECT_TRUE(report.startsWith("Cannot read " + path + ": ")) << report.toStdString();
    EXPECT_EQ(QDir(info).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList({"map.pak.ADF"}));
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableInfoTest,
                         ::testing::Values(UnreadableCase{"WriteOnly", make_write_only, contents},
                                           UnreadableCase{"InputOutputError", make_io_error, link_target}),
                         test::CaseName());

TEST_F(InfoPaneTest, AWriteOnlyFileIsShownAgainOnceItCanBeRead) {
    pick("map.pak");
    const QString path = info + "/map.pak.ADF";
    make_write_only(path);
    {
        test::ScopedPermissionChecks checks;
        if (!checks.active())
            GTEST_SKIP() << checks.reason().toStdString();
        check_permissions_when_reading();
        pane.show_info(list.selection());
        ASSERT_TRUE(test::read_shown(pane));
    }
    EXPECT_EQ(pane.rating(), 50);
    ::chmod(QFile::encodeName(path).constData(), 0600);
    pane.show_info(list.selection());
    ASSERT_TRUE(test::read_shown(pane));
    EXPECT_EQ(pane.notes(), "notes nobody may lose");
    EXPECT_EQ(pane.rating(), 77);
    pane.set_notes("saved again");
    EXPECT_EQ(info_bytes("map.pak"), "77,\"saved again\"\r\n");
}

// A writer that waits for the test before each write and notes the order of the writes.
class GatedWriter {
public:
    Status operator()(const QString& path, const std::vector<RecordValue>& record) {
        std::unique_lock lock(mutex_);
        started_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
        writes.push_back(QFileInfo(path).fileName() + "=" + record.at(1).as_text());
        return failing ? Status::failure("Cannot write " + path + ": the disk is full.") : Status::success();
    }
    // Lets every write through from now on.
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    void wait_until_a_write_started() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return started_; });
    }

    QStringList writes;
    bool failing = false;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    bool started_ = false;
};

TEST(InfoSaverTest, KeepsTheOrderAndANewerSaveReplacesAQueuedOne) {
    auto writer = std::make_shared<GatedWriter>();
    InfoSaver saver([writer](const QString& path, const std::vector<RecordValue>& record) { return (*writer)(path, record); });
    auto record = [](const char* notes) { return std::vector<RecordValue>{RecordValue::whole_number(50), RecordValue::text(notes)}; };
    saver.save("/i/a.ADF", record("a1"));
    writer->wait_until_a_write_started();  // a1 is being written
    saver.save("/i/b.ADF", record("b1"));
    saver.save("/i/a.ADF", record("a2"));
    saver.save("/i/a.ADF", record("a3"));  // replaces a2, which still waits
    saver.save("/i/c.ADF", record("c1"));
    EXPECT_EQ(saver.pending(), 4);
    writer->open();
    saver.flush();
    EXPECT_EQ(saver.pending(), 0);
    EXPECT_EQ(writer->writes, QStringList({"a.ADF=a1", "b.ADF=b1", "a.ADF=a3", "c.ADF=c1"}));
}

TEST(InfoSaverTest, WritesWhatIsQueuedBeforeItGoes) {
    TempFolder dir;
    {
        InfoSaver saver;
        saver.save(dir.file("a.ADF"), {RecordValue::whole_number(5), RecordValue::text(QString(1 << 20, 'n'))});
    }
    EXPECT_EQ(dir.read("a.ADF"), "5,\"" + QByteArray(1 << 20, 'n') + "\"\r\n");
}

// A save the disk refused is kept, unsaved, until something decides its fate.
struct UnsavedCase {
    std::string name;
    std::function<void(InfoSaver&, const QString& a, bool& full)> then;
    QStringList unsaved;       // labels kept unsaved at the end
    QString newest;            // notes newest() gives for a.ADF ("" for none)
    QByteArray file;           // what a.ADF holds at the end
};

class UnsavedTest : public ::testing::Test, public ::testing::WithParamInterface<UnsavedCase> {};

TEST_P(UnsavedTest, IsKeptUntilWrittenReplacedOrForgotten) {
    TempFolder dir;
    auto full = std::make_shared<std::atomic<bool>>(true);
    InfoSaver saver([full](const QString& path, const std::vector<RecordValue>& record) {
        if (*full)
            return Status::failure("Cannot write " + path + ": No space left on device");
        return write_records(path, {{record.at(0), record.at(1)}});
    });
    auto record = [](const char* notes) { return std::vector<RecordValue>{RecordValue::whole_number(50), RecordValue::text(notes)}; };
    const QString a = dir.file("a.ADF");
    saver.save(a, record("typed on a full disk"), "a.pak");
    saver.flush();
    ASSERT_EQ(saver.unsaved(), QStringList({"a.pak"}));
    ASSERT_EQ(saver.newest(a).value().at(1).as_text(), "typed on a full disk");

    bool is_full = true;
    GetParam().then(saver, a, is_full);
    *full = is_full;
    saver.retry_unsaved();
    saver.flush();

    EXPECT_EQ(saver.unsaved(), GetParam().unsaved);
    const std::optional<std::vector<RecordValue>> newest = saver.newest(a);
    EXPECT_EQ(newest ? newest->at(1).as_text() : QString(), GetParam().newest);
    EXPECT_EQ(dir.read("a.ADF"), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(
    Fates, UnsavedTest,
    ::testing::Values(
        UnsavedCase{"StillFull", [](InfoSaver&, const QString&, bool&) {}, {"a.pak"}, "typed on a full disk", ""},
        UnsavedCase{"RoomMade", [](InfoSaver&, const QString&, bool& full) { full = false; }, {}, "",
                    "50,\"typed on a full disk\"\r\n"},
        UnsavedCase{"NewerNotesTypedThenRoomMade",
                    [](InfoSaver& saver, const QString& a, bool& full) {
                        saver.save(a, {RecordValue::whole_number(50), RecordValue::text("newer")}, "a.pak");
                        saver.flush();  // refused too
                        EXPECT_EQ(saver.newest(a).value().at(1).as_text(), "newer");
                        full = false;
                    },
                    {}, "", "50,\"newer\"\r\n"},
        UnsavedCase{"ForgottenByEraseInfo", [](InfoSaver& saver, const QString& a, bool& full) {
                        saver.forget(a);
                        full = false;
                    },
                    {}, "", ""}),
    test::CaseName());

// A click never waits for a save: with the save of a's notes held up on the disk, b is shown
// (once its read is back) and a shown again gets the notes of the save still held, not the
// older ones on the disk; the saves all reach a's file once the disk lets them through.
TEST_F(InfoPaneTest, AClickWhileASaveIsHeldUpShowsTheNewestNotes) {
    auto writer = std::make_shared<GatedWriter>();
    InfoPane slow(fs, [writer](const QString& path, const std::vector<RecordValue>& record) {
        Status status = (*writer)(path, record);
        return status ? write_records(path, {{record.at(0), record.at(1)}}) : status;
    });
    slow.set_info_folder(info + "/");
    pick("a.pak");
    pick("b.pak");
    write_info("a.pak", "40,\"old a\"\r\n");
    write_info("b.pak", "60,\"b notes\"\r\n");
    ASSERT_TRUE(list.select("a.pak"));
    slow.show_info(list.selection());
    ASSERT_TRUE(test::read_shown(slow));
    slow.set_notes("newer a");  // held up on the disk
    writer->wait_until_a_write_started();
    slow.set_notes("newest a");  // queued behind it

    ASSERT_TRUE(list.select("b.pak"));
    slow.show_info(list.selection());  // returns although the save is held
    EXPECT_EQ(slow.shown_addon(), "b.pak");
    EXPECT_EQ(slow.pane_caption(), " Addon Info - b.pak");
    ASSERT_TRUE(test::read_shown(slow));
    EXPECT_EQ(slow.notes(), "b notes");
    EXPECT_EQ(slow.rating(), 60);
    EXPECT_TRUE(slow.takes_changes());

    ASSERT_TRUE(list.select("a.pak"));
    slow.show_info(list.selection());
    ASSERT_TRUE(test::read_shown(slow));
    EXPECT_EQ(slow.notes(), "newest a");
    EXPECT_EQ(slow.rating(), 40);
    EXPECT_EQ(TempFolder::read_file(info + "/a.pak.ADF"), "40,\"old a\"\r\n");  // still held
    EXPECT_TRUE(writer->writes.isEmpty());

    writer->open();
    slow.flush();
    EXPECT_EQ(TempFolder::read_file(info + "/a.pak.ADF"), "40,\"newest a\"\r\n");
    EXPECT_EQ(TempFolder::read_file(info + "/b.pak.ADF"), "60,\"b notes\"\r\n");
}

// A failed save shows no box but is reported, as is the next save that succeeds.
TEST_F(InfoPaneTest, ReportsEverySaveInOrder) {
    auto writer = std::make_shared<GatedWriter>();
    writer->open();
    InfoPane failing(fs, [writer](const QString& path, const std::vector<RecordValue>& record) { return (*writer)(path, record); });
    failing.set_info_folder(info + "/");
    pick("map.pak");
    write_info("map.pak", "60,\"notes\"\r\n");
    failing.show_info(list.selection());
    ASSERT_TRUE(test::read_shown(failing));
    failing.flush();  // the saves of showing it are reported before the test listens
    QList<Status> reports;
    QObject::connect(&failing, &InfoPane::info_saved, [&](const Status& status) { reports << status; });

    writer->failing = true;
    failing.set_notes("lost?");
    failing.flush();
    writer->failing = false;
    failing.set_notes("saved");
    failing.flush();

    ASSERT_EQ(reports.size(), 2);
    EXPECT_FALSE(reports[0]);
    EXPECT_EQ(reports[0].message(), "Cannot write " + info + "/map.pak.ADF: the disk is full.");
    EXPECT_TRUE(reports[1]);
}

// An info folder text of millions of characters (a damaged KVSET.KVD) names no folder: showing
// an add-on writes nothing, and the failed save is reported in a message that names the
// folder by its start.
TEST_F(InfoPaneTest, AnInfoFolderTooLongForAnyPathIsReportedShortly) {
    const QString huge = info + "/" + QString(8 << 20, QLatin1Char('i')) + "/";
    pane.set_info_folder(huge);
    EXPECT_FALSE(pane.info_folder_exists());
    QList<Status> reports;
    QObject::connect(&pane, &InfoPane::info_saved, [&](const Status& status) { reports << status; });
    pick("map.pak");

    pane.show_info(list.selection());
    ASSERT_TRUE(test::read_shown(pane));
    pane.set_notes("typed");
    pane.flush();

    EXPECT_EQ(pane.notes(), "typed");
    ASSERT_FALSE(reports.isEmpty());
    for (const Status& report : reports) {
        EXPECT_FALSE(report);
        EXPECT_TRUE(report.message().startsWith("Cannot write " + huge.left(1000)))
            << report.message().left(200).toStdString();
        EXPECT_LT(report.message().size(), 2000);
    }
    EXPECT_EQ(TempFolder::everything_below(info), QStringList());
}

}  // namespace
}  // namespace kitvane

namespace kitvane {
namespace {

// An info file too large to show whole where the window waits: its start is shown, the pane
// takes no changes and the file is kept byte for byte; one just small enough is shown whole.
struct LongNotesCase {
    std::string name;
    qint64 notes_bytes;
    QByteArray rating;  // as stored
    bool cut;
    int shown_rating;
};

class LongNotesTest : public InfoPaneTest, public ::testing::WithParamInterface<LongNotesCase> {};

TEST_P(LongNotesTest, ShowsTheStartAndKeepsTheFile) {
    const LongNotesCase& c = GetParam();
    QByteArray notes(c.notes_bytes, 'n');
    notes.replace(0, 6, "start ");
    const QByteArray stored = c.rating + ",\"" + notes + "\"\r\n";
    write_info("big.pak", stored);
    pick("big.pak");

    pane.show_info(list.selection());
    ASSERT_TRUE(test::read_shown(pane));

    EXPECT_EQ(pane.cut_file_size(), c.cut ? qint64(stored.size()) : -1);
    EXPECT_EQ(pane.takes_changes(), !c.cut);
    EXPECT_EQ(pane.rating(), c.shown_rating);
    EXPECT_TRUE(pane.notes().startsWith("start nnn"));
    if (c.cut) {
        EXPECT_EQ(pane.notes().size(), kShownStartOfLongNotes + 1);
        EXPECT_TRUE(pane.notes().endsWith(QChar(0x2026)));
        pane.set_rating(7);
        pane.set_notes("typed over");
        EXPECT_EQ(info_bytes("big.pak"), stored);
    } else {
        EXPECT_EQ(pane.notes().size(), notes.size());
    }
    // Another add-on shown afterwards takes changes again.
    pick("small.pak");
    pane.show_info(list.selection());
    ASSERT_TRUE(test::read_shown(pane));
    EXPECT_EQ(pane.cut_file_size(), -1);
    EXPECT_TRUE(pane.takes_changes());
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LongNotesTest,
    ::testing::Values(LongNotesCase{"JustSmallEnough", kLongestWholeInfoFile - 16, "73", false, 73},
                      LongNotesCase{"JustTooLarge", kLongestWholeInfoFile + 1, "73", true, 73},
                      LongNotesCase{"HundredMegabytes", qint64(100) << 20, "12", true, 12},
                      LongNotesCase{"TooLargeWithADamagedRating", kLongestWholeInfoFile + 1, "\"x\"", true,
                                    kDefaultRating}),
    test::CaseName());

}  // namespace
}  // namespace kitvane

namespace kitvane {
namespace {

// Holds the reads of chosen info files up until the test lets them through, as a slow disk
// would, and notes which files were read.
class ReadGate {
public:
    void operator()(const QString& path) {
        const QString name = QFileInfo(path).fileName();
        std::unique_lock lock(mutex_);
        started_ << name;
        changed_.notify_all();
        changed_.wait(lock, [&] { return !held_.contains(name); });
    }
    void hold(const QString& name) {
        std::lock_guard lock(mutex_);
        held_ << name;
    }
    void let_through() {
        std::lock_guard lock(mutex_);
        held_.clear();
        changed_.notify_all();
    }
    void wait_until_reading(const QString& name) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return started_.contains(name); });
    }
    QStringList started() {
        std::lock_guard lock(mutex_);
        return started_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    QStringList held_;
    QStringList started_;
};

// Clicks in a row while the first click's read is held up: the pane ends showing the last
// add-on clicked, and an earlier read that came back late changes nothing: no notes shown, no
// default written for it.
struct SupersedeCase {
    std::string name;
    QStringList clicks;  // the first one's read is held up
    QString shown;
    QString shown_notes;
};

class SupersededReadTest : public InfoPaneTest, public ::testing::WithParamInterface<SupersedeCase> {};

TEST_P(SupersededReadTest, OnlyTheLastClickIsShown) {
    const SupersedeCase& c = GetParam();
    for (const char* name : {"a.pak", "b.pak", "c.pak"})
        pick(name);
    // a.pak has no info file: a read of it that were shown would write the default.
    write_info("b.pak", "20,\"b notes\"\r\n");
    write_info("c.pak", "30,\"c notes\"\r\n");
    auto gate = std::make_shared<ReadGate>();
    pane.set_before_read([gate](const QString& path) { (*gate)(path); });
    gate->hold("a.pak.ADF");
    QStringList notes_shown;
    QObject::connect(&pane, &InfoPane::notes_set, [&](const QString& notes) { notes_shown << notes; });

    pane.show_info(c.clicks.first());
    gate->wait_until_reading("a.pak.ADF");
    for (const QString& name : c.clicks.mid(1)) {
        pane.show_info(name);
        EXPECT_TRUE(pane.loading());
        EXPECT_FALSE(pane.takes_changes());
        EXPECT_EQ(pane.shown_addon(), name);
    }
    gate->let_through();
    ASSERT_TRUE(test::read_shown(pane));

    EXPECT_FALSE(pane.loading());
    EXPECT_TRUE(pane.takes_changes());
    EXPECT_EQ(pane.shown_addon(), c.shown);
    EXPECT_EQ(pane.notes(), c.shown_notes);
    EXPECT_EQ(notes_shown, QStringList({c.shown_notes}));
    pane.flush();
    EXPECT_EQ(QFile::exists(info + "/a.pak.ADF"), c.shown == "a.pak");
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, SupersededReadTest,
    ::testing::Values(SupersedeCase{"ThenAnother", {"a.pak", "b.pak"}, "b.pak", "b notes"},
                      SupersedeCase{"ThenTwoMore", {"a.pak", "b.pak", "c.pak"}, "c.pak", "c notes"},
                      SupersedeCase{"ThenAnotherAndBack", {"a.pak", "b.pak", "a.pak"}, "a.pak", "NO INFO"}),
    test::CaseName());

// While the read is out the pane takes no changes: nothing typed or set then is written, to
// the add-on being read or to the one shown before.
TEST_F(InfoPaneTest, NothingIsSavedWhileTheReadIsOut) {
    pick("a.pak");
    pick("b.pak");
    write_info("a.pak", "10,\"a notes\"\r\n");
    write_info("b.pak", "20,\"b notes\"\r\n");
    pane.show_info("a.pak");
    ASSERT_TRUE(test::read_shown(pane));
    auto gate = std::make_shared<ReadGate>();
    pane.set_before_read([gate](const QString& path) { (*gate)(path); });
    gate->hold("b.pak.ADF");
    QList<bool> loading;
    QObject::connect(&pane, &InfoPane::loading_changed, [&](bool now) { loading << now; });

    pane.show_info("b.pak");
    gate->wait_until_reading("b.pak.ADF");
    pane.set_notes("typed while loading");
    pane.set_rating(99);
    gate->let_through();
    ASSERT_TRUE(test::read_shown(pane));

    EXPECT_EQ(loading, QList<bool>({true, false}));
    EXPECT_EQ(pane.notes(), "b notes");
    EXPECT_EQ(pane.rating(), 20);
    EXPECT_EQ(info_bytes("a.pak"), "10,\"a notes\"\r\n");
    EXPECT_EQ(info_bytes("b.pak"), "20,\"b notes\"\r\n");
    pane.set_notes("typed once shown");
    EXPECT_EQ(info_bytes("b.pak"), "20,\"typed once shown\"\r\n");
}

// The info folder is looked for away from the caller: a folder that does not answer holds up
// no one, and the answer comes once it does, for the text as it is then.
struct FolderCheckCase {
    std::string name;
    QString folder;        // below the test's folder; "" for the empty text
    QString changed_to;    // set while the first check is held, when not empty
    bool exists;
};

class FolderCheckTest : public InfoPaneTest, public ::testing::WithParamInterface<FolderCheckCase> {};

TEST_P(FolderCheckTest, AnswersWithoutHoldingTheCaller) {
    const FolderCheckCase& c = GetParam();
    TempFolder::write_file(dir.file("a file"), "x");
    test::FaultyFileSystem hung;
    InfoPane checked(hung);
    std::mutex mutex;
    std::condition_variable changed;
    bool answering = false;
    QStringList asked;
    hung.during_folder_check = [&](const QString& path) {
        std::unique_lock lock(mutex);
        asked << path;
        changed.notify_all();
        changed.wait(lock, [&] { return answering; });
    };
    const auto text = [&](const QString& name) { return name.isEmpty() ? QString() : dir.file(name); };
    checked.set_info_folder(text(c.folder));
    QList<bool> answers;
    QObject::connect(&checked, &InfoPane::info_folder_checked, [&](bool exists) { answers << exists; });

    checked.check_info_folder();  // returns while the check hangs
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return !asked.isEmpty(); });
    }
    EXPECT_TRUE(answers.isEmpty());
    if (!c.changed_to.isEmpty())
        checked.set_info_folder(text(c.changed_to));
    {
        std::lock_guard lock(mutex);
        answering = true;
        changed.notify_all();
    }
    // A text changed meanwhile is asked again, and only its answer is told.
    ASSERT_TRUE(test::folder_checked(checked));

    EXPECT_EQ(answers, QList<bool>({c.exists}));
    EXPECT_EQ(asked.constLast(), checked.info_folder());
}

INSTANTIATE_TEST_SUITE_P(Folders, FolderCheckTest,
                         ::testing::Values(FolderCheckCase{"There", "info", "", true},
                                           FolderCheckCase{"NotThere", "nowhere", "", false},
                                           FolderCheckCase{"AFileNotAFolder", "a file", "", false},
                                           FolderCheckCase{"EmptyText", "", "", false},
                                           FolderCheckCase{"ChangedToAMissingOneMeanwhile", "info", "gone", false},
                                           FolderCheckCase{"ChangedToAnExistingOneMeanwhile", "gone", "addons", true}),
                         test::CaseName());

}  // namespace
}  // namespace kitvane
