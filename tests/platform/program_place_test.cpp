// Where the program keeps its own two files: beside a portable binary, or in the user's own
// folders for an installed one. Real temporary folders stand for the binary's folder and, with
// QStandardPaths' test mode and HOME pointed at them, for the user's folders.
#include "platform/program_folder.h"
#include "platform/read_only_folder.h"

#include "support/print_qt.h"
#include "support/scoped_env.h"
#include "support/case_name.h"
#include "support/temp_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kitvane {
namespace {

using test::ReadOnlyFolder;
using test::TempFolder;

const QStringList kOwnFiles = {"KVSET.KVD", "KitvaneUSRD.Dat"};

// How a folder is found when the place is decided.
enum class Folder {
    kWritable,  // the binary's folder: made, with the case's files; a user folder: missing
    kReadOnly,  // made, with the case's files, and no file can be made in it
    kBlocked,   // a user folder whose parent is a file, so that it cannot be made
};

enum class Problem { kNone, kConfig, kData };

struct PlaceCase {
    const char* name;
    QStringList beside_binary;
    Folder binary;
    Folder config;
    Folder data;
    bool portable;
    Problem problem;  // which folder the place reports it cannot use
};

class ProgramPlaceTest : public ::testing::TestWithParam<PlaceCase> {
protected:
    void SetUp() override {
        QCoreApplication::setApplicationName("kitvane");
        QStandardPaths::setTestModeEnabled(true);
        config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        ASSERT_TRUE(config.startsWith(home.path() + "/")) << config.toStdString();
        ASSERT_TRUE(data.startsWith(home.path() + "/")) << data.toStdString();
    }
    void TearDown() override { QStandardPaths::setTestModeEnabled(false); }

    // Gives a folder the state the case asks for.
    void prepare(const QString& folder, Folder state, const QStringList& files) {
        switch (state) {
        case Folder::kWritable:
            break;
        case Folder::kReadOnly: {
            auto& read_only = read_only_folders.emplace_back(std::make_unique<ReadOnlyFolder>(folder, files));
            if (!read_only->problem().isEmpty())
                GTEST_SKIP() << read_only->problem().toStdString();
            reasons[folder] = read_only->reason();
            break;
        }
        case Folder::kBlocked: {
            const QString parent = QFileInfo(folder).path();
            QDir().mkpath(QFileInfo(parent).path());
            TempFolder::write_file(parent, "a file where a folder belongs");
            break;
        }
        }
    }

    QString expected_problem(const QString& folder, Folder state) const {
        if (state == Folder::kBlocked)
            return QString("Cannot create the folder %1: not a directory.").arg(folder);
        return QString("Cannot write in the folder %1: %2.").arg(folder, reasons.value(folder));
    }

    TempFolder dir;
    QString binary = dir.file("bin");
    TempFolder home;
    test::ScopedEnv home_env{"HOME", QFile::encodeName(home.path())};
    QString config, data;
    std::vector<std::unique_ptr<ReadOnlyFolder>> read_only_folders;  // after the folders they lie in
    QMap<QString, QString> reasons;
};

TEST_P(ProgramPlaceTest, KeepsTheFilesWhereTheyCanBeWrittenAndSaysOnceWhenTheyCannot) {
    const PlaceCase& c = GetParam();
    if (c.binary == Folder::kWritable) {
        QDir().mkpath(binary);
        for (const QString& name : c.beside_binary)
            TempFolder::write_file(binary + "/" + name, {});
    }
    prepare(binary, c.binary, c.beside_binary);
    prepare(config, c.config, {});
    prepare(data, c.data, {});
    if (IsSkipped())
        return;
    const QStringList home_before = TempFolder::everything_below(home.path());

    const ProgramPlace place = ProgramPlace::beside(binary, kOwnFiles);

    EXPECT_EQ(place.portable, c.portable);
    EXPECT_EQ(place.folder.path(), c.portable ? binary : config);
    EXPECT_EQ(place.default_info_folder, (c.portable ? binary : data) + "/");
    switch (c.problem) {
    case Problem::kNone:
        EXPECT_TRUE(place.problem) << place.problem.message().toStdString();
        break;
    case Problem::kConfig:
        EXPECT_EQ(place.problem.message(), expected_problem(config, c.config));
        break;
    case Problem::kData:
        EXPECT_EQ(place.problem.message(), expected_problem(data, c.data));
        break;
    }
    // Nothing is made beside the binary; a portable program leaves the user's folders alone,
    // an installed one makes both of its own.
    QStringList beside = c.beside_binary;
    beside.sort();
    EXPECT_EQ(TempFolder::everything_below(binary), beside);
    if (c.portable) {
        EXPECT_EQ(TempFolder::everything_below(home.path()), home_before);
    }
    if (!c.portable && c.problem == Problem::kNone) {
        EXPECT_TRUE(QFileInfo(config).isDir());
        EXPECT_TRUE(QFileInfo(data).isDir());
    }
}

constexpr Folder W = Folder::kWritable, RO = Folder::kReadOnly, X = Folder::kBlocked;

INSTANTIATE_TEST_SUITE_P(
    ProgramPlace, ProgramPlaceTest,
    ::testing::Values(
        PlaceCase{"last_profile_file_beside_a_writable_binary", {"KitvaneUSRD.Dat"}, W, W, W, true, Problem::kNone},
        PlaceCase{"info_folder_file_beside_a_writable_binary", {"KVSET.KVD"}, W, W, W, true, Problem::kNone},
        PlaceCase{"portable_marker_beside_a_writable_binary", {"portable"}, W, W, W, true, Problem::kNone},
        PlaceCase{"portable_with_unusable_user_folders", {"portable"}, W, RO, X, true, Problem::kNone},
        PlaceCase{"nothing_beside_a_writable_binary", {}, W, W, W, false, Problem::kNone},
        PlaceCase{"only_other_files_beside", {"kitvane", "README"}, W, W, W, false, Problem::kNone},
        PlaceCase{"read_only_binary_folder_with_the_files", {"KVSET.KVD", "KitvaneUSRD.Dat"}, RO, W, W, false,
                  Problem::kNone},
        PlaceCase{"read_only_binary_folder_with_the_marker", {"portable"}, RO, W, W, false, Problem::kNone},
        PlaceCase{"read_only_configuration_folder", {}, RO, RO, W, false, Problem::kConfig},
        PlaceCase{"configuration_folder_cannot_be_made", {}, RO, X, W, false, Problem::kConfig},
        PlaceCase{"read_only_data_folder", {}, W, W, RO, false, Problem::kData},
        PlaceCase{"data_folder_cannot_be_made", {}, W, W, X, false, Problem::kData},
        PlaceCase{"the_configuration_folder_is_said_first", {}, W, RO, RO, false, Problem::kConfig}),
    test::CaseName());

}  // namespace
}  // namespace kitvane
