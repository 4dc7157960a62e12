/*
 * Pins the bytes of a profile file and what reading one gives back when it is whole, short or
 * missing. Cases write through write_profile or put raw bytes in a temp folder, then compare the
 * file or the ProfileRead.
 */
#include "records/open_files.h"
#include "settings/profile.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace kitvane {
namespace {

using test::TempFolder;

// Values that would upset a careless quoted, comma-separated format: commas, quotes, a line break
// inside a text, and a type with both texts empty.
SettingsValues sample_values() {
    return {"/games/x/x.bin", "/games/off/", "Game, The \"Sequel\"", "Maps", "/games/x/maps/",
            "Skins, \"hi-res\"", "/games/x/skins/", "", "", "Sound\r\nFX", "/games/x/sfx/"};
}

class ProfileTest : public ::testing::Test {
protected:
    // Reading and writing must close their files on failure too, so the count is back at 0 after
    // each case.
    void TearDown() override { EXPECT_EQ(open_record_files(), 0); }
    TempFolder dir;
};

// Three single texts, then four records of name and folder. A type that was not set is written
// with its initial name, not as an empty text.
TEST_F(ProfileTest, WritesSevenRecordsOfTexts) {
    Settings s;
    s.set(SettingsField::ApplicationPath, "/g/game");
    s.set(SettingsField::Type1Name, "Maps");
    ASSERT_TRUE(write_profile(s, dir.file("p.KVF")));
    EXPECT_EQ(dir.read("p.KVF"),
              "\"/g/game\"\r\n\"\"\r\n\"\"\r\n\"Maps\",\"\"\r\n\"Any Type\",\"\"\r\n\"Any Type\",\"\"\r\n"
              "\"Any Type\",\"\"\r\n");
}

TEST_F(ProfileTest, SaveThenLoadGivesBackTheSameElevenValuesCommasAndQuotesIncluded) {
    Settings saved;
    saved.set_from(sample_values());
    ASSERT_TRUE(write_profile(saved, dir.file("p.KVF")));
    const ProfileRead read = read_profile(dir.file("p.KVF"));
    EXPECT_TRUE(read.all_succeeded);
    EXPECT_EQ(read.values, sample_values());
}

TEST_F(ProfileTest, ThreeRecordProfileReadsWhatItHasAndReportsTheRest) {
    dir.write("short.KVF", "\"/g/game\"\r\n\"/g/off\"\r\n\"Game\"\r\n");
    const ProfileRead read = read_profile(dir.file("short.KVF"));
    EXPECT_FALSE(read.all_succeeded);
    EXPECT_FALSE(read.failure.isEmpty());
    // The other eight values are null strings, which compare equal to empty ones.
    SettingsValues expected{"/g/game", "/g/off", "Game"};
    EXPECT_EQ(read.values, expected);
}

TEST_F(ProfileTest, MissingProfileFailsWithEveryValueEmpty) {
    const ProfileRead read = read_profile(dir.file("gone.KVF"));
    EXPECT_FALSE(read.all_succeeded);
    EXPECT_EQ(read.failure, "File not found: " + dir.file("gone.KVF"));
    EXPECT_EQ(read.values, SettingsValues{});
}

TEST_F(ProfileTest, WriteFailsBeforeWritingAnythingWhereTheFileCannotBeCreated) {
    const Settings s;
    EXPECT_FALSE(write_profile(s, dir.file("no/such/folder/p.KVF")));
    EXPECT_FALSE(write_profile(s, QString()));
}

}  // namespace
}  // namespace kitvane
