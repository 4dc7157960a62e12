/*
 * Runs start_up against a temp program folder and checks both the result and the Settings it
 * fills. The last-profile file decides the path: without a complete record it is a first run,
 * otherwise the profile it names is loaded and the info folder read. Problems with a file do not
 * stop the start; they show as empty settings or as reports in the result. Most cases first lay
 * down files with save_profile or ProgramFiles, then call start_up once.
 */
#include "records/open_files.h"
#include "settings/profile.h"
#include "settings/start_up.h"
#include "support/permission_checks.h"
#include "support/temp_folder.h"

#include "support/case_name.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

namespace kitvane {
namespace {

using test::TempFolder;

class StartUpTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(open_record_files(), 0); }

    // Writes a profile with all eleven values filled and makes it the last profile, so the next
    // start_up loads it. An ASSERT in here ends only this helper, not the test that called it.
    void save_profile(const QString& name) {
        Settings s;
        s.set_from({"/g/game", "/g/off", "Quake", "Maps", "/g/maps", "Skins", "/g/skins", "Sounds", "/g/snd",
                    "Models", "/g/mdl"});
        ASSERT_TRUE(write_profile(s, dir.file(name)));
        ASSERT_TRUE(files.write_last_profile(dir.file(name)));
    }

    TempFolder dir;
    FixedClock clock{QDate(2026, 12, 13)};
    ProgramFiles files{ProgramFolder(dir.path()), clock};
    // Begins with the initial "Any Type" names, which lets a case tell settings that were not
    // touched from settings loaded as empty.
    Settings settings;
};

struct FirstRunCase {
    const char* name;
    std::optional<QByteArray> last_profile_file;  // nothing: no file at all
};

class FirstRunTest : public StartUpTest, public ::testing::WithParamInterface<FirstRunCase> {};

TEST_P(FirstRunTest, WritesTheFirstRunRecordAndAsksForTheWelcomeWindow) {
    if (GetParam().last_profile_file)
        dir.write("KitvaneUSRD.Dat", *GetParam().last_profile_file);
    const StartUpResult result = start_up(files, settings);
    EXPECT_TRUE(result.first_run);
    EXPECT_EQ(dir.read("KitvaneUSRD.Dat"), "#2026-12-13#,\"J\"\r\n");
    EXPECT_TRUE(result.status_text.isEmpty());
    EXPECT_EQ(result.type_captions, (std::array<QString, 4>{}));
    EXPECT_EQ(settings.type(1).name, "Any Type");  // nothing was loaded
    EXPECT_FALSE(dir.exists("KVSET.KVD"));
}

// A record needs two fields to count. A lone date is not enough, and neither is a lone path, with
// or without a line end.
INSTANTIATE_TEST_SUITE_P(StartUp, FirstRunTest,
                         ::testing::Values(FirstRunCase{"missing", std::nullopt}, FirstRunCase{"empty", QByteArray()},
                                           FirstRunCase{"one_field", "#2026-01-01#\r\n"},
                                           FirstRunCase{"one_field_no_line_end", "\"/x.KVF\""}),
                         test::CaseName());

// The first start leaves the marker "J" in place of a profile path. The second start finds a
// complete record and is normal, but has no profile to load, so even the "Any Type" names become
// empty.
TEST_F(StartUpTest, TheStartAfterAFirstRunIsNormalWithEverySettingEmpty) {
    ASSERT_TRUE(start_up(files, settings).first_run);
    const StartUpResult result = start_up(files, settings);
    EXPECT_FALSE(result.first_run);
    EXPECT_EQ(settings.values(), SettingsValues{});
    EXPECT_EQ(result.status_text, " Welcome To Kitvane 1.0");
    EXPECT_EQ(result.type_captions, (std::array<QString, 4>{}));
    EXPECT_EQ(result.launch_caption, "Launch ");
    EXPECT_EQ(result.type_to_show, 1);
}

// If the record cannot be kept, the next start would look like a first run again, so start_up goes
// on as a normal start instead.
TEST_F(StartUpTest, AFirstRunRecordThatCannotBeWrittenMakesANormalStartNotAFirstRunEachTime) {
    ProgramFiles gone(ProgramFolder(dir.file("vanished")), clock);
    // Filled beforehand to show that the start empties them and does not just leave them as they
    // were.
    settings.set_from({"/g/game", "/g/off", "Quake", "Maps", "/g/maps", "", "", "", "", "", ""});
    const StartUpResult result = start_up(gone, settings);
    EXPECT_FALSE(result.first_run);
    EXPECT_EQ(settings.values(), SettingsValues{});
    EXPECT_EQ(result.info_folder, "");
    EXPECT_EQ(result.status_text, " Welcome To Kitvane 1.0");
    EXPECT_EQ(result.launch_caption, "Launch ");
    EXPECT_FALSE(dir.exists("vanished"));
}

TEST_F(StartUpTest, TheFirstRunMarkerIsNeverOpenedAsAFile) {
    ASSERT_TRUE(files.write_first_run_record());
    // A file named J in the working folder must not be taken for a profile.
    const QString old = QDir::currentPath();
    // From here a relative path "J" would lead to the profile saved next.
    QDir::setCurrent(dir.path());
    save_profile("J");
    // save_profile made the full path of J the last profile, so the bare marker has to be put
    // back.
    ASSERT_TRUE(files.write_first_run_record());
    start_up(files, settings);
    // The working folder belongs to the whole process, so it is restored for the tests that
    // follow.
    QDir::setCurrent(old);
    EXPECT_EQ(settings.values(), SettingsValues{});
}

TEST_F(StartUpTest, NormalStartLoadsTheLastProfileAndTheInfoFolder) {
    save_profile("last.KVF");
    ASSERT_TRUE(files.write_info_folder("/data/info/"));
    const StartUpResult result = start_up(files, settings);
    EXPECT_FALSE(result.first_run);
    EXPECT_EQ(result.info_folder, "/data/info/");
    EXPECT_EQ(result.type_captions, (std::array<QString, 4>{"Maps", "Skins", "Sounds", "Models"}));
    EXPECT_EQ(result.launch_caption, "Launch Quake");
    EXPECT_EQ(settings.type_view(1).active_folder, "/g/maps");
    EXPECT_EQ(settings.type_view(1).window_caption, "Kitvane - Maps");
}

TEST_F(StartUpTest, MissingInfoFolderFileGivesAnEmptyInfoFolder) {
    save_profile("last.KVF");
    EXPECT_EQ(start_up(files, settings).info_folder, "");
}

// The old values must not survive a profile that is gone: all eleven become empty, and it is still
// no first run.
TEST_F(StartUpTest, ADeletedProfileEmptiesAllElevenSettings) {
    save_profile("last.KVF");
    QFile::remove(dir.file("last.KVF"));
    const StartUpResult result = start_up(files, settings);
    EXPECT_FALSE(result.first_run);
    EXPECT_EQ(settings.values(), SettingsValues{});
}

// The three values present are kept. The types the file lacks become empty and do not keep the
// initial "Any Type".
TEST_F(StartUpTest, AShortProfileEmptiesTheTypesAtStartUp) {
    dir.write("short.KVF", "\"/g/game\"\r\n\"/g/off\"\r\n\"Game\"\r\n");
    ASSERT_TRUE(files.write_last_profile(dir.file("short.KVF")));
    start_up(files, settings);
    EXPECT_EQ(settings.game_name(), "Game");
    EXPECT_EQ(settings.type(1), (AddonType{"", ""}));
}

// A file that is there but cannot be read is reported, kept as it is, and the start goes on
// without it: no first run, no file written.
struct UnreadableCase {
    const char* name;
    const char* file;  // made write-only
    // The two flags give what must still be read when this one file cannot be.
    bool profile_loads;
    bool info_folder_read;
};

class UnreadableStartUpTest : public StartUpTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableStartUpTest, ReportsTheFileAndGoesOnWithoutIt) {
    save_profile("last.KVF");
    ASSERT_TRUE(files.write_info_folder("/data/info/"));
    const QString path = dir.file(GetParam().file);
    const QByteArray before = dir.read(GetParam().file);
    ::chmod(QFile::encodeName(path).constData(), 0200);
    // Declared outside the block so that only start_up runs under the permission checks and the
    // comparisons come after them.
    StartUpResult result;
    {
        test::ScopedPermissionChecks checks;
        if (!checks.active())
            GTEST_SKIP() << checks.reason().toStdString();
        result = start_up(files, settings);
    }
    EXPECT_FALSE(result.first_run);
    // The whole list is compared, so the file must be reported once and no other file with it.
    EXPECT_EQ(result.unreadable_files, QStringList({"Cannot read " + path + ": permission denied."}));
    EXPECT_EQ(dir.read(GetParam().file), before);
    EXPECT_EQ(result.info_folder, GetParam().info_folder_read ? "/data/info/" : "");
    // An info folder that could not be read is empty, just as a missing one is; this flag marks
    // the unreadable case.
    EXPECT_EQ(result.info_folder_unreadable, !GetParam().info_folder_read);
    EXPECT_EQ(settings.game_name(), GetParam().profile_loads ? "Quake" : "");
    EXPECT_EQ(result.status_text, " Welcome To Kitvane 1.0");
}

// An unreadable KitvaneUSRD.Dat also loses the profile, since the path to it is in there. The info
// folder is read separately and is lost only with its own file.
INSTANTIATE_TEST_SUITE_P(StartUp, UnreadableStartUpTest,
                         ::testing::Values(UnreadableCase{"last_profile_file", "KitvaneUSRD.Dat", false, true},
                                           UnreadableCase{"info_folder_file", "KVSET.KVD", true, false},
                                           UnreadableCase{"profile", "last.KVF", false, true}),
                         test::CaseName());

TEST_F(StartUpTest, AHugeValueIsReadWhole) {
    save_profile("last.KVF");
    // A slash and 8 << 20 = 8388608 letters, so a limit on the length of a line or field would
    // show as a shorter value.
    const QString huge = "/" + QString(8 << 20, 'a');
    ASSERT_TRUE(files.write_info_folder(huge));
    EXPECT_EQ(start_up(files, settings).info_folder, huge);
}

}  // namespace
}  // namespace kitvane
