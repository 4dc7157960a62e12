/*
 * Runs StartSysInfo against a fake registry and a starter that records its calls, and checks which
 * program is started, which keys are opened and in what order, and that the keys are closed again.
 * The first key's value is started as it stands; without it, the second key names a folder in
 * which the tool must exist as a file. A second fixture uses the real ProcessStarter to show that
 * values naming nothing startable fail as well.
 */
#include "platform/sys_info.h"
#include "support/fake_registry.h"
#include "support/fake_starter.h"

#include "support/case_name.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <optional>

namespace kitvane {
namespace {

using test::TempFolder;

// Stands for the path of the test's temporary folder in a case's texts.
const QString kTemp = QStringLiteral("<temp>");

enum class LocationFile { None, File, Folder };

struct StartCase {
    std::string name;
    // With nullopt the key is there but has no such value; a value of a type other than text is
    // still a value and stops the search at the first key.
    std::optional<RegistryValue> path_value;      // the PATH value of the first key
    std::optional<QString> location_value;        // the MSINFO value of the second key
    LocationFile location_file;                   // what stands at <temp>/MSINFO32.EXE
    bool start_fails;
    // An empty text differs from nullopt: "" means the starter was called with an empty program
    // name, nullopt that it was not called at all.
    std::optional<QString> expected_start;        // the program started, if any
    bool expected_message;
    QStringList expected_keys;                    // every key opened, in order
};

class StartSysInfoTest : public ::testing::TestWithParam<StartCase> {
protected:
    // Takes the text by value because replace() changes it in place; the case itself is const and
    // shared.
    QString in_temp(QString text) const { return text.replace(kTemp, dir.path()); }

    TempFolder dir;
    test::FakeRegistry registry;
    test::FakeStarter starter;
};

TEST_P(StartSysInfoTest, StartsWhatTheRegistryNamesOrSaysItIsUnavailable) {
    const StartCase& c = GetParam();
    // Both keys exist in every row, so the rows vary only the values; missing keys have a test of
    // their own below.
    registry.values.add_key(RegistryRoot::LocalMachine, kSysInfoKey);
    registry.values.add_key(RegistryRoot::LocalMachine, kSysInfoLocationKey);
    if (c.path_value)
        registry.values.set_value(RegistryRoot::LocalMachine, kSysInfoKey, kSysInfoValue, *c.path_value);
    if (c.location_value)
        registry.values.set_value(RegistryRoot::LocalMachine, kSysInfoLocationKey, kSysInfoLocationValue,
                                  MemoryRegistry::string_value(in_temp(*c.location_value)));
    if (c.location_file == LocationFile::File)
        dir.write(kSysInfoProgram, "program");
    else if (c.location_file == LocationFile::Folder)
        dir.make_folder(kSysInfoProgram);
    if (c.start_fails)
        starter.answer = Status::failure("Cannot start it.");

    const bool started = StartSysInfo(registry, starter);
    // A start that was tried and failed counts as not started, so both conditions are needed.
    EXPECT_EQ(started, c.expected_start && !c.start_fails);

    if (c.expected_start) {
        ASSERT_EQ(starter.started.size(), 1);
        EXPECT_EQ(starter.started[0].program, in_temp(*c.expected_start));
        EXPECT_TRUE(starter.started[0].arguments.isEmpty());
        EXPECT_EQ(starter.started[0].style, WindowStyle::Normal);
    } else {
        EXPECT_TRUE(starter.started.isEmpty());
    }
    EXPECT_EQ(!started, c.expected_message);  // the window then says it is unavailable
    // The second key may be opened only when the first gives no value. A first value whose start
    // fails does not fall back to the second key: those rows expect kFirst alone.
    EXPECT_EQ(registry.opened_names(), c.expected_keys);
    // The keys must be closed on the failing paths too.
    EXPECT_EQ(registry.open_key_count(), 0);
}

// The key names are spelled out here and not taken from the constants used to fill the registry,
// so a changed constant makes the comparison of opened names fail.
const QString kFirst = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString kSecond = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
const RegistryValue kTool = MemoryRegistry::string_value("/opt/info/sysinfo");

// The rows with kTool also supply a usable second value and file, which proves that the first
// value wins and not merely that nothing else was there. "<temp>" and "<temp>/" must both give
// "<temp>/MSINFO32.EXE", with a single separator.
INSTANTIATE_TEST_SUITE_P(
    StartSysInfo, StartSysInfoTest,
    ::testing::Values(
        StartCase{"first_value_present_second_key_never_read", kTool, kTemp, LocationFile::File, false,
                  "/opt/info/sysinfo", false, {kFirst}},
        StartCase{"first_value_present_start_fails", kTool, kTemp, LocationFile::File, true, "/opt/info/sysinfo",
                  true, {kFirst}},
        StartCase{"first_value_of_another_type_is_started_empty", RegistryValue{registry_type::kBinary, "\x01\x02"},
                  kTemp, LocationFile::File, true, "", true, {kFirst}},
        StartCase{"only_second_and_the_file_exists", std::nullopt, kTemp, LocationFile::File, false,
                  "<temp>/MSINFO32.EXE", false, {kFirst, kSecond}},
        StartCase{"only_second_with_a_trailing_separator", std::nullopt, "<temp>/", LocationFile::File, false,
                  "<temp>/MSINFO32.EXE", false, {kFirst, kSecond}},
        StartCase{"only_second_and_no_file", std::nullopt, kTemp, LocationFile::None, false, std::nullopt, true,
                  {kFirst, kSecond}},
        StartCase{"only_second_and_a_folder_of_that_name", std::nullopt, kTemp, LocationFile::Folder, false,
                  std::nullopt, true, {kFirst, kSecond}},
        StartCase{"only_second_and_the_start_fails", std::nullopt, kTemp, LocationFile::File, true,
                  "<temp>/MSINFO32.EXE", true, {kFirst, kSecond}},
        StartCase{"neither", std::nullopt, std::nullopt, LocationFile::File, false, std::nullopt, true,
                  {kFirst, kSecond}}),
    test::CaseName());

TEST(StartSysInfo, NeitherKeyAtAllShowsTheMessage) {
    test::FakeRegistry registry;
    test::FakeStarter starter;
    EXPECT_FALSE(StartSysInfo(registry, starter));
    EXPECT_TRUE(starter.started.isEmpty());
    EXPECT_EQ(registry.opened_names(), (QStringList{kFirst, kSecond}));
    // A key that failed to open is closed as well: the two failed opens leave two closes of
    // kNoRegistryKey.
    EXPECT_EQ(registry.closed, (QList<RegistryKey>{kNoRegistryKey, kNoRegistryKey}));
}

// With the real starter, a value that names nothing startable ends in the message too.
struct RealStartCase {
    std::string name;
    RegistryValue path_value;
};

class StartSysInfoRealStarterTest : public ::testing::TestWithParam<RealStartCase> {};

TEST_P(StartSysInfoRealStarterTest, ShowsTheMessageWhenNothingCanBeStarted) {
    TempFolder dir;
    dir.write("plain.txt", "not a program");
    test::FakeRegistry registry;
    RegistryValue value = GetParam().path_value;
    // The placeholder is replaced in the stored bytes, since the table is built before the
    // temporary folder exists. The binary value does not contain it and stays as it is.
    value.bytes.replace(kTemp.toUtf8(), dir.path().toUtf8());
    registry.values.set_value(RegistryRoot::LocalMachine, kSysInfoKey, kSysInfoValue, value);
    ProcessStarter starter;

    EXPECT_FALSE(StartSysInfo(registry, starter));
    // The second key stays unopened although the start failed, just as with the fake starter.
    EXPECT_EQ(registry.opened_names(), QStringList{kFirst});
}

INSTANTIATE_TEST_SUITE_P(
    StartSysInfo, StartSysInfoRealStarterTest,
    ::testing::Values(RealStartCase{"value_of_another_type", RegistryValue{registry_type::kBinary, "\x01"}},
                      RealStartCase{"missing_program", MemoryRegistry::string_value("<temp>/no-such-program")},
                      RealStartCase{"a_folder", MemoryRegistry::string_value("<temp>")},
                      RealStartCase{"a_file_that_is_no_program", MemoryRegistry::string_value("<temp>/plain.txt")}),
    test::CaseName());

}  // namespace
}  // namespace kitvane
