// The deleted add-ons list on a real program folder: its record file, a name put on it twice,
// taken off it, and a file that is missing or damaged.
#include "addons/deleted_addons.h"
#include "records/open_files.h"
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

}  // namespace
}  // namespace kitvane
