// The temporary files a move or a save killed half way leaves in a folder: which of them go when
// the folder is next listed, next read from or next saved into, and which stay.
#include "addons/addon_list.h"
#include "platform/temporary_files.h"
#include "records/record_reader.h"
#include "records/record_writer.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kitvane {
namespace {

using test::TempFolder;

constexpr std::time_t kHour = 60 * 60;

enum class Entry { File, Folder, Link };

struct StaleCase {
    const char* label;
    const char* name;     // {dead}: a process that has ended; {alive}: this test's own
    Entry entry;
    std::time_t age;      // seconds since its last change; negative: in the future
    bool stays;
};

// How a folder is come to: the three readings that clear it.
enum class Reading { Listing, InfoRead, Save };

QString name_of(const StaleCase& c) {
    return QString::fromLatin1(c.name)
        .replace("{dead}", QString::number(test::ended_process_id()))
        .replace("{alive}", QString::number(::getpid()));
}

void set_age(const QString& path, std::time_t age) {
    const std::time_t when = std::time(nullptr) - age;
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// `other`: the name of the file beside the add-on, listed where it is not of our patterns.
void read_folder(Reading reading, const TempFolder& dir, const QString& other, bool other_listed) {
    switch (reading) {
    case Reading::Listing: {
        AddonList list;
        ASSERT_TRUE(list.set_folder(dir.path()));
        EXPECT_EQ(list.names(), other_listed ? (QStringList{other, "map.pak"}) : (QStringList{"map.pak"}));
        break;
    }
    case Reading::InfoRead:
        // A shown add-on without an info file yet: the reading fails, the folder is cleared all
        // the same.
        EXPECT_EQ(read_record_file_checked(dir.file("other.pak.ADF"), 2).result, RecordFileRead::Result::Missing);
        break;
    case Reading::Save:
        ASSERT_TRUE(write_records(dir.file("KVSET.KVD"), {{RecordValue::text("/home/me/info/")}}));
        break;
    }
}

class StaleTemporaryFileTest : public ::testing::TestWithParam<std::tuple<Reading, StaleCase>> {};

TEST_P(StaleTemporaryFileTest, GoesWhenTheFolderIsNextReadOnlyWhenNothingWillFinishIt) {
    const auto& [reading, c] = GetParam();
    TempFolder dir;
    dir.write("map.pak", "the add-on");
    const QString name = name_of(c);
    const QString path = dir.file(name);
    switch (c.entry) {
    case Entry::File:
        dir.write(name, "half a copy");
        break;
    case Entry::Folder:
        ASSERT_TRUE(QDir(dir.path()).mkdir(name));
        break;
    case Entry::Link:
        ASSERT_TRUE(QFile::link(dir.file("map.pak"), path));
        break;
    }
    set_age(path, c.age);

    // A hidden file that is not ours is an add-on like any other; ours never are.
    read_folder(reading, dir, name, c.entry != Entry::Folder && !is_temporary_name(name));

    EXPECT_EQ(QFileInfo(path).exists() || QFileInfo(path).isSymLink(), c.stays) << name.toStdString();
    EXPECT_EQ(dir.read("map.pak"), "the add-on");
}

const StaleCase kStaleCases[] = {
    {"MoveOfAnEndedProcess", ".kitvane-move-{dead}-k3j9x", Entry::File, 0, false},
    {"MoveOfARunningProcess", ".kitvane-move-{alive}-k3j9x", Entry::File, 48 * kHour, true},
    {"SaveOfAnEndedProcess", ".kitvane-save-{dead}-3w5e11264sgsf", Entry::File, 0, false},
    {"SaveOfARunningProcess", ".kitvane-save-{alive}-k3j9x", Entry::File, 48 * kHour, true},
    {"FolderOfOurName", ".kitvane-save-{dead}-k3j9x", Entry::Folder, 48 * kHour, true},
    {"LinkOfOurName", ".kitvane-save-{dead}-k3j9x", Entry::Link, 48 * kHour, true},
    // Earlier versions' names, without the process: only when left alone for a day.
    {"UnnamedMoveJustWritten", ".kitvane-move-k3j9x", Entry::File, 0, true},
    {"UnnamedMoveOf23Hours", ".kitvane-move-k3j9x", Entry::File, 23 * kHour, true},
    {"UnnamedMoveOf25Hours", ".kitvane-move-k3j9x", Entry::File, 25 * kHour, false},
    {"UnnamedSaveOf25Hours", ".kitvane-save-aZ09xY", Entry::File, 25 * kHour, false},
    {"UnnamedSaveOfAnHour", ".kitvane-save-aZ09xY", Entry::File, kHour, true},
    {"UnnamedSaveFromTheFuture", ".kitvane-save-aZ09xY", Entry::File, -48 * kHour, true},
    // Not of our patterns, however old.
    {"SevenLetterSave", ".kitvane-save-aZ09xYb", Entry::File, 48 * kHour, true},
    {"CapitalsInAMove", ".kitvane-move-K3J9X", Entry::File, 48 * kHour, true},
    {"RandomPartTooLong", ".kitvane-move-{dead}-3w5e11264sgsf0", Entry::File, 48 * kHour, true},
    {"NoRandomPart", ".kitvane-save-{dead}-", Entry::File, 48 * kHour, true},
    {"Suffixed", ".kitvane-save-{dead}-k3j9x.bak", Entry::File, 48 * kHour, true},
    {"OtherWord", ".kitvane-swap-{dead}-k3j9x", Entry::File, 48 * kHour, true},
    {"ProcessZero", ".kitvane-move-0-k3j9x", Entry::File, 48 * kHour, true},
    {"AnotherProgramsFile", ".goutputstream-K3J9XA", Entry::File, 48 * kHour, true},
};

std::string case_name(const ::testing::TestParamInfo<std::tuple<Reading, StaleCase>>& info) {
    static const char* const kReadings[] = {"Listing", "InfoRead", "Save"};
    return std::string(kReadings[int(std::get<0>(info.param))]) + "_" + std::get<1>(info.param).label;
}

INSTANTIATE_TEST_SUITE_P(Names, StaleTemporaryFileTest,
                         ::testing::Combine(::testing::Values(Reading::Listing, Reading::InfoRead, Reading::Save),
                                            ::testing::ValuesIn(kStaleCases)),
                         case_name);

// A name that is ours but not hidden is an add-on like any other.
TEST(StaleTemporaryFileTest, AnAddOnNamedLikeOurFilesIsListedAndKept) {
    TempFolder dir;
    const QString name = "kitvane-save-" + QString::number(test::ended_process_id()) + "-k3j9x";
    dir.write(name, "x");
    AddonList list;
    ASSERT_TRUE(list.set_folder(dir.path()));
    EXPECT_EQ(list.names(), QStringList{name});
    EXPECT_TRUE(dir.exists(name));
}

// Names made now are the ones that are found later: a save's and a move's temporary name, once
// its process has ended, goes; while it runs, it stays. A name fits any folder that holds a file
// of the longest name the disk allows.
TEST(StaleTemporaryFileTest, NamesMadeByAProcessGoOnlyOnceItHasEnded) {
    TempFolder dir;
    const QString folder = dir.path();
    const std::optional<int> made = test::run_in_child([&] {
        QFile save(folder + "/" + QString::fromLatin1(save_temporary_name()));
        QFile move(move_temporary_path(folder));
        return save.open(QIODevice::WriteOnly) && move.open(QIODevice::WriteOnly) ? 0 : 1;
    });
    ASSERT_EQ(made, 0);
    const QString own_save = QString::fromLatin1(save_temporary_name());
    const QString own_move = QFileInfo(move_temporary_path(folder)).fileName();
    dir.write(own_save, "x");
    dir.write(own_move, "x");
    for (const QString& name : {own_save, own_move})
        EXPECT_LE(name.size(), 38) << name.toStdString();

    EXPECT_EQ(remove_stale_temporaries(QFile::encodeName(folder)), 2);
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, (QStringList{own_move, own_save}));
}

}  // namespace
}  // namespace kitvane
