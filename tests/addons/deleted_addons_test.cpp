// The deleted add-ons list on a real program folder: its record file, a name put on it twice,
// taken off it, and a file that is missing or damaged.
#include "addons/deleted_addons.h"
#include "platform/path_bytes.h"
#include "records/open_files.h"
#include "support/case_name.h"
#include "support/print_qt.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace kitvane {
namespace {

using test::TempFolder;

class DeletedAddonsTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(open_record_files(), 0); }
    TempFolder dir;
    FixedClock clock{QDate(2026, 12, 13)};
    ProgramFiles files{ProgramFolder(dir.path()), clock};
    DeletedAddons deleted{files};
};

TEST_F(DeletedAddonsTest, KeepsOneRecordPerAddonBesideTheProgramFiles) {
    ASSERT_TRUE(deleted.add("a map, v2.pak"));
    ASSERT_TRUE(deleted.add("b.pak"));
    EXPECT_EQ(dir.read("KitvaneDELD.Dat"), "\"a map, v2.pak\",#2026-12-13#\r\n\"b.pak\",#2026-12-13#\r\n");
    clock.set(QDate(2027, 1, 2));
    ASSERT_TRUE(deleted.add("a map, v2.pak"));
    EXPECT_EQ(deleted.deleted_on("a map, v2.pak"), QDate(2027, 1, 2));
    EXPECT_EQ(deleted.deleted_on("b.pak"), QDate(2026, 12, 13));
    EXPECT_EQ(deleted.deleted_on("B.pak"), std::nullopt);
    EXPECT_EQ(deleted.entries().size(), 2u);
}

TEST_F(DeletedAddonsTest, TakingANameOffRewritesTheRestAndAnUnlistedNameWritesNothing) {
    ASSERT_TRUE(deleted.add("a.pak"));
    ASSERT_TRUE(deleted.add("b.pak"));
    ASSERT_TRUE(deleted.remove("a.pak"));
    EXPECT_EQ(dir.read("KitvaneDELD.Dat"), "\"b.pak\",#2026-12-13#\r\n");
    ASSERT_TRUE(QFile::remove(dir.file("KitvaneDELD.Dat")));
    ASSERT_TRUE(deleted.remove("b.pak"));
    EXPECT_FALSE(dir.exists("KitvaneDELD.Dat"));
}

TEST_F(DeletedAddonsTest, AMissingOrDamagedFileIsAnEmptyListAndRecordsThatAreNotNameAndDateAreSkipped) {
    EXPECT_TRUE(deleted.entries().empty());
    dir.write("KitvaneDELD.Dat", "\"a.pak\",\"yesterday\"\r\n\"b.pak\",#2026-01-05#\r\n\"c.pak\"");
    ASSERT_EQ(deleted.entries().size(), 1u);
    EXPECT_EQ(deleted.deleted_on("b.pak"), QDate(2026, 1, 5));
    EXPECT_EQ(deleted.deleted_on("a.pak"), std::nullopt);
}

TEST_F(DeletedAddonsTest, AListThatCannotBeWrittenIsReported) {
    const ProgramFiles gone(ProgramFolder(dir.file("vanished")), clock);
    const Status written = DeletedAddons(gone).add("a.pak");
    EXPECT_FALSE(written);
    EXPECT_TRUE(written.message().contains("KitvaneDELD.Dat")) << written.message().toStdString();
}

// Names are bytes: each is written as its own bytes and read back the same, whether or not it
// is valid UTF-8, and a name that is not never matches its U+FFFD look-alike.
struct NameCase {
    std::string name;
    QByteArray bytes;  // of the add-on's name
};

class DeletedNameTest : public DeletedAddonsTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(DeletedNameTest, IsStoredAsItsBytesAndFoundByThemAlone) {
    const QString name = path_text(GetParam().bytes);
    const QString look_alike = shown_text(name);
    ASSERT_TRUE(deleted.add(name));
    EXPECT_EQ(dir.read("KitvaneDELD.Dat"), "\"" + QByteArray(GetParam().bytes).replace("\"", "\"\"") + "\",#2026-12-13#\r\n");

    // Read back by another object, as the next run of the program would.
    const DeletedAddons again(files);
    EXPECT_EQ(again.deleted_on(name), QDate(2026, 12, 13));
    ASSERT_EQ(again.entries().size(), 1u);
    EXPECT_EQ(again.entries()[0].name, name);
    if (look_alike != name) {
        EXPECT_EQ(again.deleted_on(look_alike), std::nullopt);
        clock.set(QDate(2027, 1, 2));
        ASSERT_TRUE(again.add(look_alike));
        EXPECT_EQ(deleted.deleted_on(name), QDate(2026, 12, 13));
        EXPECT_EQ(deleted.deleted_on(look_alike), QDate(2027, 1, 2));
        ASSERT_TRUE(deleted.remove(name));
        EXPECT_EQ(again.deleted_on(name), std::nullopt);
        EXPECT_EQ(again.deleted_on(look_alike), QDate(2027, 1, 2));
    }
}

INSTANTIATE_TEST_SUITE_P(Names, DeletedNameTest,
                         ::testing::Values(NameCase{"Ascii", "map.pak"},
                                           NameCase{"Utf8", "\xc3\xbc\x62\x65r \xe6\x97\xa5.pak"},
                                           NameCase{"Latin1Byte", "caf\xe9.pak"},
                                           NameCase{"LoneContinuationBytes", "\x80\xbf map \xff.pak"},
                                           NameCase{"ReplacementCharacterItself", "caf\xef\xbf\xbd.pak"},
                                           NameCase{"QuoteAndComma", "say \"hi\", \xe9.pak"}),
                         test::CaseName());

// A list written by an earlier version, whose names went through the code page: a name that is
// valid UTF-8 reads back the same.
TEST_F(DeletedAddonsTest, AListOfAnEarlierVersionIsReadTheSame) {
    dir.write("KitvaneDELD.Dat", "\"\xc3\xbc\x62\x65r \xe6\x97\xa5.pak\",#2025-02-03#\r\n\"a, \"\"b\"\".pak\",#2025-02-04#\r\n");
    EXPECT_EQ(deleted.deleted_on(QString::fromUtf8("\u00fcber \u65e5.pak")), QDate(2025, 2, 3));
    EXPECT_EQ(deleted.deleted_on("a, \"b\".pak"), QDate(2025, 2, 4));
}

// What is looked up is the file as it is now: changed by another program (or another copy of
// this one), removed, or written by this object.
TEST_F(DeletedAddonsTest, ALookupSeesEveryChangeOfTheFile) {
    const DeletedAddons other(files);
    ASSERT_TRUE(deleted.add("a.pak"));
    EXPECT_EQ(other.deleted_on("a.pak"), QDate(2026, 12, 13));
    EXPECT_EQ(other.deleted_on("b.pak"), std::nullopt);

    ASSERT_TRUE(deleted.add("b.pak"));
    EXPECT_EQ(other.deleted_on("b.pak"), QDate(2026, 12, 13));

    dir.write("KitvaneDELD.Dat", "\"c.pak\",#2020-01-01#\r\n");  // rewritten in place
    EXPECT_EQ(other.deleted_on("a.pak"), std::nullopt);
    EXPECT_EQ(other.deleted_on("c.pak"), QDate(2020, 1, 1));
    EXPECT_EQ(deleted.deleted_on("c.pak"), QDate(2020, 1, 1));

    ASSERT_TRUE(QFile::remove(dir.file("KitvaneDELD.Dat")));
    EXPECT_EQ(other.deleted_on("c.pak"), std::nullopt);
    ASSERT_TRUE(other.add("d.pak"));
    EXPECT_EQ(other.deleted_on("d.pak"), QDate(2026, 12, 13));
    EXPECT_EQ(deleted.deleted_on("d.pak"), QDate(2026, 12, 13));
    EXPECT_EQ(deleted.deleted_on("c.pak"), std::nullopt);
}

// A name listed twice (a list edited by hand) keeps the day of its first record.
TEST_F(DeletedAddonsTest, TheFirstRecordOfANameCounts) {
    dir.write("KitvaneDELD.Dat", "\"a.pak\",#2020-01-01#\r\n\"a.pak\",#2021-01-01#\r\n");
    EXPECT_EQ(deleted.deleted_on("a.pak"), QDate(2020, 1, 1));
    EXPECT_EQ(deleted.entries().size(), 2u);
}

}  // namespace
}  // namespace kitvane
