// Kills a child running the program's own write and move code (crash_child) with SIGKILL at
// random points, many times, and looks at what it leaves: an info file is always one whole
// record of the series it was writing, and an add-on moved across two file systems is always
// whole in at least one of the two folders. The hidden file a killed save or move leaves is gone
// once the folder is next read (the info file read, the target folder listed), and nothing else
// is left there.
#include "platform/folder_listing.h"
#include "records/record_reader.h"
#include "records/record_writer.h"
#include "support/print_qt.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace kitvane {
namespace {

using test::TempFolder;

const QString kChild = QStringLiteral(KITVANE_CRASH_CHILD);

// Starts the child, waits until it works, lets it run for up to `max_ms` and kills it.
// Returns whether it was killed (rather than having finished first).
bool run_and_kill(const QStringList& args, int max_ms) {
    QProcess child;
    child.start(kChild, args);
    EXPECT_TRUE(child.waitForStarted(5000));
    EXPECT_TRUE(child.waitForReadyRead(5000));
    QThread::usleep(QRandomGenerator::global()->bounded(max_ms * 1000 + 1));
    const bool running = child.state() == QProcess::Running;
    child.kill();  // SIGKILL
    child.waitForFinished(5000);
    return running && child.exitStatus() == QProcess::CrashExit;
}

// Names in a folder other than `keep`: what a killed write or move left behind.
QStringList leftovers(const QString& folder, const QStringList& keep) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : keep)
        names.removeAll(name);
    return names;
}

struct SaveCase {
    const char* name;
    int notes_length;
    int kills;
    int run_ms;  // the longest a child runs before it is killed
};

class InfoSaveCrashTest : public ::testing::TestWithParam<SaveCase> {};

TEST_P(InfoSaveCrashTest, TheInfoFileIsAlwaysOneWholeRecord) {
    TempFolder dir;
    const int length = GetParam().notes_length;
    int kills = 0;
    int leftover_files = 0;
    for (int i = 0; i < GetParam().kills; ++i) {
        // A folder of its own for each kill: this process reads it for the first time after
        // the kill, as the next run of the program would.
        const QString folder = dir.make_folder(QStringLiteral("kill%1").arg(i));
        const QString path = folder + "/map.pak.ADF";
        // Record 0 of the series is there before the child starts.
        TempFolder::write_file(path, RecordWriter::encode(std::vector{RecordValue::whole_number(1),
                                                                      RecordValue::text(QString(length, u'a'))}));
        kills += run_and_kill({"save", path, QString::number(length)}, GetParam().run_ms) ? 1 : 0;
        const QStringList left = leftovers(folder, {"map.pak.ADF"});
        leftover_files += int(left.size());
        for (const QString& name : left)
            EXPECT_TRUE(name.startsWith(".kitvane-save-")) << name.toStdString();
        RecordReader reader;
        ASSERT_TRUE(reader.open(path));
        std::vector<RecordValue> values;
        ASSERT_TRUE(reader.read(2, values)) << "kill " << i;
        EXPECT_FALSE(reader.read_value().has_value()) << "one record, nothing after it";
        reader.close();
        const QString notes = values[1].as_text();
        ASSERT_EQ(notes.size(), length) << "kill " << i;
        EXPECT_EQ(notes, QString(length, notes.front())) << "kill " << i;
        EXPECT_EQ(values[0].as_whole_number(), notes.front().unicode() - u'a' + 1) << "kill " << i;
        EXPECT_EQ(leftovers(folder, {"map.pak.ADF"}), QStringList()) << "kill " << i << ": after the read";
    }
    std::printf("[ kills    ] %d kills while saving %d-character notes; %d unfinished new files left, all gone "
                "after the next read\n",
                kills, length, leftover_files);
    EXPECT_GT(kills, GetParam().kills / 2);
}

INSTANTIATE_TEST_SUITE_P(Notes, InfoSaveCrashTest,
                         ::testing::Values(SaveCase{"Small", 20, 60, 40}, SaveCase{"OneMegabyte", 1 << 20, 60, 200}),
                         [](const auto& test) { return std::string(test.param.name); });

// An add-on moved from a small tmpfs onto the disk of the temporary folders, killed during its
// copy or around its rename and delete.
TEST(MoveCrashTest, TheAddOnIsAlwaysWholeInOneFolderAtLeast) {
    TempFolder dir;
    test::SmallDisk disk(dir.file("tmpfs"), 64LL << 20);
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason().toStdString();
    const QString source = disk.path() + "/map.pak";
    const QString target_folder = dir.make_folder("active");
    const QString target = target_folder + "/map.pak";
    QByteArray addon(24 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < addon.size(); ++i)
        addon[i] = char(i * 7 + i / 4096);
    // One whole move first: the kills fall within the time it takes on this machine now.
    TempFolder::write_file(source, addon);
    QElapsedTimer clock;
    clock.start();
    QProcess whole;
    whole.start(kChild, {"move", source, target});
    ASSERT_TRUE(whole.waitForFinished(60000));
    const int move_ms = std::max(1, int(clock.elapsed()));
    ASSERT_EQ(TempFolder::read_file(target), addon);
    constexpr int kMoves = 36;
    int kills = 0;
    int leftover_files = 0;
    int moved = 0;
    for (int i = 0; i < kMoves; ++i) {
        TempFolder::write_file(source, addon);
        QFile::remove(target);
        kills += run_and_kill({"move", source, target}, move_ms) ? 1 : 0;
        const bool at_source = QFile::exists(source) && TempFolder::read_file(source) == addon;
        const bool at_target = QFile::exists(target) && TempFolder::read_file(target) == addon;
        ASSERT_TRUE(at_source || at_target) << "kill " << i;
        moved += at_target ? 1 : 0;
        // What the killed move left: its hidden copy in the target's folder, gone once the
        // folder is listed again.
        const QStringList left = leftovers(target_folder, {"map.pak"});
        leftover_files += int(left.size());
        for (const QString& name : left)
            EXPECT_TRUE(name.startsWith(".kitvane-move-")) << name.toStdString();
        (void)read_file_names(target_folder);
        EXPECT_EQ(leftovers(target_folder, {"map.pak"}), QStringList()) << "kill " << i << ": after the listing";
    }
    std::printf("[ kills    ] %d kills while moving a %d MB add-on across two file systems (%d moves had put it in "
                "place); %d hidden copies left, all gone after the next listing\n",
                kills, int(addon.size() >> 20), moved, leftover_files);
    EXPECT_GT(kills, 0);  // how many moves a kill caught depends on the machine's speed
}

// The same move noted in the journal of moves in flight, killed anywhere, and the journal then
// finished as the next start does: the add-on is whole in exactly one of the two folders.
TEST(MoveCrashTest, ANotedMoveIsFinishedAtTheNextStartAndNeverLeftInBothFolders) {
    TempFolder dir;
    test::SmallDisk disk(dir.file("tmpfs"), 64LL << 20);
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason().toStdString();
    const QString source = disk.path() + "/map.pak";
    const QString target_folder = dir.make_folder("active");
    const QString target = target_folder + "/map.pak";
    const QString journal = dir.file("KitvaneMOVES");
    QByteArray addon(24 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < addon.size(); ++i)
        addon[i] = char(i * 11 + i / 4096);
    TempFolder::write_file(source, addon);
    QElapsedTimer clock;
    clock.start();
    QProcess whole;
    whole.start(kChild, {"noted-move", journal, source, target});
    ASSERT_TRUE(whole.waitForFinished(60000));
    const int move_ms = std::max(1, int(clock.elapsed()));
    ASSERT_EQ(TempFolder::read_file(target), addon);
    EXPECT_TRUE(QDir(journal).entryList(QDir::Files).isEmpty());  // a move over leaves no note
    constexpr int kMoves = 24;
    int kills = 0;
    int in_both = 0;
    for (int i = 0; i < kMoves; ++i) {
        TempFolder::write_file(source, addon);
        QFile::remove(target);
        // Killed late in the move as often as early: the copy's end is where both folders hold it.
        kills += run_and_kill({"noted-move", journal, source, target}, move_ms + move_ms / 2) ? 1 : 0;
        in_both += QFile::exists(source) && QFile::exists(target) ? 1 : 0;
        QProcess start;
        start.start(kChild, {"finish", journal});
        ASSERT_TRUE(start.waitForFinished(60000));
        const bool at_source = QFile::exists(source);
        const bool at_target = QFile::exists(target);
        ASSERT_NE(at_source, at_target) << "kill " << i;
        ASSERT_EQ(TempFolder::read_file(at_source ? source : target), addon) << "kill " << i;
        EXPECT_TRUE(QDir(journal).entryList(QDir::Files).isEmpty()) << "kill " << i;
    }
    std::printf("[ kills    ] %d kills while moving a %d MB add-on across two file systems, noted; %d left it in both "
                "folders, each finished at the next start\n",
                kills, int(addon.size() >> 20), in_both);
    EXPECT_GT(kills, 0);
}

}  // namespace
}  // namespace kitvane
