// The journal of moves onto another disk in flight, as the next start finds it: a move whose
// copy was published whole is finished, anything else is left as it is, and a note that cannot
// be read loses nothing. The start of the workspace finishes them and says what it did.
#include "addons/move_journal.h"
#include "addons/workspace.h"
#include "support/case_name.h"
#include "support/faulty_file_system.h"
#include "support/print_qt.h"
#include "support/temp_folder.h"
#include "support/workspace_world.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

namespace kitvane {
namespace {

using test::TempFolder;

struct JournalWorld {
    JournalWorld() : from(dir.make_folder("off")), to(dir.make_folder("maps")), journal(dir.file("KitvaneMOVES")) {}

    // Every file of the two folders, as "off/name=content".
    QStringList files() const {
        // The maps folder is listed before off, and QDir sorts the names within each, so a row's
        // after list must follow that order, as in maps/a.pak=A, off/a.pak=A.
        QStringList all;
        for (const auto& [label, folder] : {std::pair{QString("maps"), to}, std::pair{QString("off"), from}}) {
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                all << label + "/" + name + "=" + QString::fromUtf8(TempFolder::read_file(folder + "/" + name));
        }
        return all;
    }
    QStringList notes() const { return QDir(journal.folder()).entryList(QDir::Files | QDir::Hidden); }

    // Stays the first member: from, to and journal are built from it, and members are initialised
    // in the order they are declared.
    TempFolder dir;
    QString from, to;
    MoveJournal journal;
    test::FaultyFileSystem fs;
};

struct JournalCase {
    std::string name;
    // What the disk holds when the move is noted, and what it holds when the program ends.
    QStringList before;
    // Given the note's path, plays what happened between the noting and the end of the program: a
    // copy published, the source deleted or the note damaged.
    std::function<void(JournalWorld&, const QString& note)> cut_short;
    QStringList after;  // what the start leaves
    QStringList finished;
    // Moves whose published copy differs from the source: both files stay and the name is
    // reported. A move that needs nothing more, or never published its copy, is in neither list.
    QStringList kept;
    int unreadable;
};

// Takes "off/a.pak=A" apart: the folder is the part before the first slash, the name a.pak runs to
// the first equals sign, and the rest, A, is the content. A label other than off goes to maps.
void write(JournalWorld& w, const QString& file) {
    const QString folder = file.section('/', 0, 0) == "off" ? w.from : w.to;
    TempFolder::write_file(folder + "/" + file.section('/', 1).section('=', 0, 0), file.section('=', 1).toUtf8());
}

// CopyPublishedWhole and FileThereBeforeNotYetReplaced end with the same bytes in both folders,
// yet only the first is finished. The difference is whether the file in maps came after the note
// or stood there before it, so equal contents alone must not cost the source.
const JournalCase kCases[] = {
    {"CopyPublishedWhole", {"off/a.pak=A"}, [](JournalWorld& w, const QString&) { write(w, "maps/a.pak=A"); },
     {"maps/a.pak=A"}, {"a.pak"}, {}, 0},
    {"CopyDiffers", {"off/a.pak=A"}, [](JournalWorld& w, const QString&) { write(w, "maps/a.pak=other"); },
     {"maps/a.pak=other", "off/a.pak=A"}, {}, {"a.pak"}, 0},
    {"SourceAlreadyGone", {"off/a.pak=A"},
     [](JournalWorld& w, const QString&) {
         write(w, "maps/a.pak=A");
         ASSERT_TRUE(QFile::remove(w.from + "/a.pak"));
     },
     {"maps/a.pak=A"}, {}, {}, 0},
    {"CopyNeverPublished", {"off/a.pak=A"}, [](JournalWorld&, const QString&) {}, {"off/a.pak=A"}, {}, {}, 0},
    {"FileThereBeforeNotYetReplaced", {"off/a.pak=A", "maps/a.pak=A"}, [](JournalWorld&, const QString&) {},
     {"maps/a.pak=A", "off/a.pak=A"}, {}, {}, 0},
    {"NoteCutShort", {"off/a.pak=A"},
     [](JournalWorld& w, const QString& note) {
         // The copy is in fact whole, but half a note cannot vouch for it, so the source is kept
         // and the note only counted.
         write(w, "maps/a.pak=A");
         const QByteArray bytes = TempFolder::read_file(note);
         TempFolder::write_file(note, bytes.left(bytes.size() / 2));
     },
     {"maps/a.pak=A", "off/a.pak=A"}, {}, {}, 1},
    {"NoteOfOtherBytes", {"off/a.pak=A"},
     [](JournalWorld& w, const QString& note) {
         write(w, "maps/a.pak=A");
         // The length is given because the first byte is zero: without it QByteArray would stop
         // there and hold nothing.
         TempFolder::write_file(note, QByteArray("\x00\xff\x13 not a note", 14));
     },
     {"maps/a.pak=A", "off/a.pak=A"}, {}, {}, 1},
    {"EmptyNote", {"off/a.pak=A"},
     [](JournalWorld& w, const QString& note) {
         write(w, "maps/a.pak=A");
         TempFolder::write_file(note, "");
     },
     {"maps/a.pak=A", "off/a.pak=A"}, {}, {}, 1},
};

class MoveJournalTest : public ::testing::TestWithParam<JournalCase> {};

TEST_P(MoveJournalTest, FinishesOnlyAMoveWhoseCopyIsWhole) {
    const JournalCase& c = GetParam();
    JournalWorld world;
    for (const QString& file : c.before)
        write(world, file);
    // The note is taken after the files of before and ahead of cut_short, since what stands at the
    // target at this moment decides how a file found there later is judged.
    const QString note = world.journal.note(world.from + "/a.pak", world.to + "/a.pak", world.fs);
    ASSERT_FALSE(note.isEmpty());
    EXPECT_EQ(world.notes().size(), 1);
    c.cut_short(world, note);

    const MoveJournal::Finished found = world.journal.finish_cut_short(world.fs);

    EXPECT_EQ(world.files(), c.after);
    EXPECT_EQ(found.finished, c.finished);
    EXPECT_EQ(found.kept, c.kept);
    EXPECT_EQ(found.unreadable, c.unreadable);
    EXPECT_TRUE(world.notes().isEmpty());  // said once
    EXPECT_TRUE(world.journal.finish_cut_short(world.fs).empty());
}

INSTANTIATE_TEST_SUITE_P(States, MoveJournalTest, ::testing::ValuesIn(kCases), test::CaseName());

TEST(MoveJournalTest, AMoveOverIsForgottenAndAJournalThatCannotBeWrittenStopsNoMove) {
    JournalWorld world;
    write(world, "off/a.pak=A");
    const QString note = world.journal.note(world.from + "/a.pak", world.to + "/a.pak", world.fs);
    ASSERT_FALSE(note.isEmpty());
    world.journal.forget(note, world.fs);
    EXPECT_TRUE(world.notes().isEmpty());

    // A journal whose folder cannot be made: no note, and a move goes on all the same.
    TempFolder::write_file(world.dir.file("blocked"), "a file where the folder would be");
    // The parent of this folder is a plain file, so making the folder fails even for root, which
    // missing permissions would not ensure.
    const MoveJournal blocked(world.dir.file("blocked") + "/KitvaneMOVES");
    EXPECT_TRUE(blocked.note(world.from + "/a.pak", world.to + "/a.pak", world.fs).isEmpty());
    EXPECT_TRUE(move_file_noted(blocked, world.from + "/a.pak", world.to + "/a.pak", world.fs).status.ok());
    EXPECT_EQ(world.files(), QStringList{"maps/a.pak=A"});
}

TEST(MoveJournalStartTest, TheStartFinishesTheMovesAndSaysSo) {
    test::WorkspaceWorld world;
    TempFolder::write_file(world.disabled_folder + "/a.pak", "A");
    TempFolder::write_file(world.disabled_folder + "/b.pak", "B");
    const MoveJournal journal(world.files.moves_in_flight_folder());
    ASSERT_FALSE(journal.note(world.disabled_folder + "/a.pak", world.active_folder + "/a.pak", world.fs).isEmpty());
    ASSERT_FALSE(journal.note(world.disabled_folder + "/b.pak", world.active_folder + "/b.pak", world.fs).isEmpty());
    // Written only after the notes; had it been there earlier, it would count as an old file not
    // yet replaced, and a.pak would not be finished.
    TempFolder::write_file(world.active_folder + "/a.pak", "A");
    TempFolder::write_file(world.active_folder + "/b.pak", "not B");
    world.save_last_start();

    const StartUpResult result = world.workspace.start_up();

    EXPECT_EQ(result.moves_finished, QStringList{"a.pak"});
    EXPECT_EQ(result.moves_left_in_both, QStringList{"b.pak"});
    EXPECT_EQ(result.move_notes_unreadable, 0);
    EXPECT_FALSE(QFile::exists(world.disabled_folder + "/a.pak"));
    EXPECT_EQ(TempFolder::read_file(world.active_folder + "/a.pak"), "A");
    EXPECT_EQ(TempFolder::read_file(world.disabled_folder + "/b.pak"), "B");
    EXPECT_EQ(TempFolder::read_file(world.active_folder + "/b.pak"), "not B");
    // Said once: the next start finds nothing.
    const StartUpResult next = world.workspace.start_up();
    // b.pak still lies in both folders but is not reported again, because its note went with the
    // first start.
    EXPECT_TRUE(next.moves_finished.isEmpty() && next.moves_left_in_both.isEmpty());
}

}  // namespace
}  // namespace kitvane
