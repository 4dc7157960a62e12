/*
 * Checks a registry that answers the system-information lookup from program folders on disk. Each
 * table row lays out files in a temporary folder, gives the folders to a SystemRegistry and reads
 * both values through GetKeyValue. The tests after the table cover a program that appears later,
 * the keys that can be opened, and a lookup that leaves nothing to start.
 */
#include "platform/registry_stand_in.h"
#include "platform/sys_info.h"
#include "support/fake_starter.h"

#include "support/case_name.h"
#include "support/temp_folder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kitvane {
namespace {

using test::TempFolder;

// A program file, runnable or not, in a sub-folder of the temporary folder.
struct PlacedFile {
    QString folder;
    QString name;
    bool runnable = true;
};

struct StandInCase {
    std::string name;
    QList<PlacedFile> files;
    QStringList folders;     // the program folders searched, in order
    QString expected_path;   // the PATH value; empty: no value
    QString expected_location;  // the MSINFO value; empty: no value
};

class StandInRegistryTest : public ::testing::TestWithParam<StandInCase> {
protected:
    // An empty name stays empty, so a row that expects no value is compared with an empty text and
    // not with the path of the temporary folder.
    QString in_temp(const QString& name) const { return name.isEmpty() ? name : dir.file(name); }

    void place(const PlacedFile& file) const {
        const QString path = dir.make_folder(file.folder) + QLatin1Char('/') + file.name;
        TempFolder::write_file(path, "#!/bin/sh\n");
        // Adds to the permissions the file was created with, so a row with runnable false depends
        // on a new file having no execute permission.
        if (file.runnable)
            QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    }

    TempFolder dir;
};

TEST_P(StandInRegistryTest, AnswersBothValuesFromTheProgramFolders) {
    const StandInCase& c = GetParam();
    for (const PlacedFile& file : c.files)
        place(file);
    QStringList folders;
    for (const QString& folder : c.folders)
        folders.push_back(in_temp(folder));

    SystemRegistry registry(folders);
    QString path;
    EXPECT_EQ(GetKeyValue(registry, RegistryRoot::LocalMachine, kSysInfoKey, kSysInfoValue, path),
              !c.expected_path.isEmpty());
    // When no value is expected, this also checks that a failed lookup leaves the text empty.
    EXPECT_EQ(path, in_temp(c.expected_path));
    QString location;
    EXPECT_EQ(GetKeyValue(registry, RegistryRoot::LocalMachine, kSysInfoLocationKey, kSysInfoLocationValue, location),
              !c.expected_location.isEmpty());
    EXPECT_EQ(location, in_temp(c.expected_location));
}

INSTANTIATE_TEST_SUITE_P(
    StandIn, StandInRegistryTest,
    ::testing::Values(
        StandInCase{"nothing_there", {}, {"a", "b"}, "", ""},
        StandInCase{"a_system_report_program", {{"b", "hardinfo"}}, {"a", "b"}, "b/hardinfo", ""},
        StandInCase{"the_better_program_wins_over_the_earlier_folder",
                    {{"a", "gnome-system-monitor"}, {"b", "hardinfo"}}, {"a", "b"}, "b/hardinfo", ""},
        StandInCase{"the_earlier_folder_wins_for_the_same_program", {{"a", "kinfocenter"}, {"b", "kinfocenter"}},
                    {"a", "b"}, "a/kinfocenter", ""},
        StandInCase{"a_file_that_may_not_be_run_is_passed_over", {{"a", "hardinfo", false}, {"a", "lshw-gtk"}},
                    {"a", "b"}, "a/lshw-gtk", ""},
        StandInCase{"a_folder_of_the_programs_name_is_passed_over", {{"a/hardinfo2", "x"}}, {"a"}, "", ""},
        StandInCase{"a_folder_holding_the_shared_tool", {{"b", "MSINFO32.EXE", false}}, {"a", "b"}, "", "b"},
        StandInCase{"the_shared_tools_name_must_match_exactly", {{"a", "msinfo32.exe"}}, {"a"}, "", ""}),
    test::CaseName());

// One registry object is asked before and after the install, so the folders have to be searched at
// each lookup and not once in the constructor.
TEST(SystemRegistry, FindsAProgramInstalledAfterItWasMade) {
    TempFolder dir;
    SystemRegistry registry({dir.path()});
    QString path;
    EXPECT_FALSE(GetKeyValue(registry, RegistryRoot::LocalMachine, kSysInfoKey, kSysInfoValue, path));

    const QString program = dir.file("hardinfo2");
    TempFolder::write_file(program, "#!/bin/sh\n");
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    EXPECT_TRUE(GetKeyValue(registry, RegistryRoot::LocalMachine, kSysInfoKey, kSysInfoValue, path));
    EXPECT_EQ(path, program);
}

TEST(SystemRegistry, HoldsTheKeysAboveAndNothingElse) {
    SystemRegistry registry{QStringList()};
    // The parents of the keys open too, from the empty name of the root downwards, even with no
    // folder to search. The lower-case "software" shows that the case of a key name does not
    // matter.
    for (const QString& name : {QStringLiteral(""), QStringLiteral("software"), QStringLiteral("SOFTWARE\\Microsoft"),
                                QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools")}) {
        const auto key = registry.open_key(RegistryRoot::LocalMachine, name, kKeyAccessAll);
        EXPECT_TRUE(key) << name.toStdString();
        if (key)
            registry.close_key(*key);
    }
    EXPECT_FALSE(registry.open_key(RegistryRoot::LocalMachine, "SOFTWARE\\Other", kKeyAccessAll));
    EXPECT_FALSE(registry.open_key(RegistryRoot::CurrentUser, kSysInfoKey, kKeyAccessAll));
}

TEST(SystemRegistry, WithNothingToStartTheButtonShowsTheMessage) {
    TempFolder dir;
    SystemRegistry registry({dir.path()});
    test::FakeStarter starter;
    // An empty folder yields neither value, so the call fails before the starter is asked for
    // anything.
    EXPECT_FALSE(StartSysInfo(registry, starter));
    EXPECT_TRUE(starter.started.isEmpty());
}

}  // namespace
}  // namespace kitvane
