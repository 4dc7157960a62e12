// The notes index on real info folders while rebuilds, rereads and saves come in any order: once
// everything asked is read, it holds every info file of the folder last rebuilt, each with its
// rating and notes as they are now (or as the pane saved them). The answers are taken only when
// the event loop runs: until a case lets it run (Settle), everything it asks is asked while the
// reads before it are still out, and the reading thread may be anywhere in them.
#include "addons/notes_index.h"
#include "addons/workspace.h"
#include "records/record_writer.h"
#include "support/case_name.h"
#include "support/print_qt.h"
#include "support/temp_folder.h"
#include "support/waits.h"
#include "support/workspace_world.h"

#include <QHash>
#include <QUrl>

#include <gtest/gtest.h>


#include <vector>

namespace kitvane {
namespace {

using test::TempFolder;

constexpr int kFiles = 201;

QString addon(int i) { return QStringLiteral("addon %1.pak").arg(i); }

struct Written {
    int rating = 0;
    QString notes;
};

QString first_line(const QString& notes) { return notes.section(QStringLiteral("\r\n"), 0, 0); }

// Two info folders: "info" with kFiles info files, "other" with three.
class IndexWorld {
public:
    IndexWorld() : main_(dir_.make_folder("info") + "/"), other_(dir_.make_folder("other") + "/") {
        for (int i = 0; i < kFiles; ++i)
            write(main_, addon(i), {1 + i % 100, QStringLiteral("Notes of %1\r\nsecond line").arg(i)});
        for (int i = 0; i < 3; ++i)
            write(other_, QStringLiteral("elsewhere %1.pak").arg(i), {60 + i, QStringLiteral("Other %1").arg(i)});
    }
    const QString& folder(bool other) const { return other ? other_ : main_; }
    // The info file of `name` written in `folder`, as the index will find it.
    void write(const QString& folder, const QString& name, const Written& written) {
        ASSERT_TRUE(write_records(folder + name + ".ADF",
                                  {{RecordValue::whole_number(qint16(written.rating)), RecordValue::text(written.notes)}},
                                  Durable::Later));
        on_disk_[folder].insert(name, written);
    }
    // What the index should hold once every read is back: the info files of `folder`, and over
    // them what the pane saved.
    QHash<QString, Written> expected(const QString& folder, const QHash<QString, Written>& taken) const {
        QHash<QString, Written> all = on_disk_.value(folder);
        for (auto t = taken.cbegin(); t != taken.cend(); ++t)
            all.insert(t.key(), t.value());
        return all;
    }

private:
    TempFolder dir_;
    QString main_, other_;
    QHash<QString, QHash<QString, Written>> on_disk_;
};

void expect_holds(const NotesIndex& index, const QHash<QString, Written>& expected) {
    EXPECT_EQ(index.size(), expected.size());
    for (auto e = expected.cbegin(); e != expected.cend(); ++e) {
        const NotesIndex::Entry* entry = index.entry(e.key());
        ASSERT_NE(entry, nullptr) << e.key().toStdString();
        EXPECT_EQ(entry->rating, e.value().rating) << e.key().toStdString();
        EXPECT_EQ(entry->first_line, first_line(e.value().notes)) << e.key().toStdString();
    }
}

enum class Do {
    Rebuild,   // of the main folder, or of the other one
    Write,     // a new or changed info file of add-on `i` in the main folder
    Reread,    // the info file of add-on `i` in the main folder read again
    Take,      // the pane saved add-on `i` (its file is not written yet)
    Settle,    // the event loop runs until everything asked is read
};

struct Act {
    Do what;
    int i = 0;           // the add-on
    bool other = false;  // Rebuild: the other folder
    int rating = 0;      // Write, Take
};

struct IndexCase {
    std::string name;
    std::vector<Act> acts;
};

Act rebuild(bool other = false) { return {Do::Rebuild, 0, other}; }
Act write(int i, int rating = 77) { return {Do::Write, i, false, rating}; }
Act reread(int i) { return {Do::Reread, i}; }
Act take(int i, int rating) { return {Do::Take, i, false, rating}; }
const Act kSettle{Do::Settle};

const IndexCase kIndexCases[] = {
    {"ARebuildThenAReread", {rebuild(), write(kFiles), reread(kFiles), kSettle}},
    {"ARereadOnceTheIndexIsBuilt", {rebuild(), kSettle, write(kFiles), reread(kFiles), kSettle}},
    {"AChangedFileRereadDuringARebuild", {rebuild(), write(5, 99), reread(5), kSettle}},
    {"SeveralRereads", {rebuild(), kSettle, write(kFiles), write(kFiles + 1), write(7, 3), reread(kFiles),
                        reread(kFiles + 1), reread(7), kSettle}},
    {"SeveralRereadsBeforeTheRebuildIsBack", {rebuild(), write(kFiles), write(kFiles + 1), write(kFiles + 2),
                                             reread(kFiles), reread(kFiles + 1), reread(kFiles + 2), kSettle}},
    {"SeveralRereadsDuringARebuild", {rebuild(), write(kFiles), write(kFiles + 1), write(9, 1), reread(kFiles),
                                      reread(kFiles + 1), reread(9), kSettle}},
    {"TheSameFileRereadTwice", {rebuild(), write(4, 10), reread(4), write(4, 20), reread(4), kSettle}},
    {"ARereadThenARebuild", {write(kFiles), reread(kFiles), rebuild(), kSettle}},
    {"ARereadOfAnAddOnWithoutInfo", {rebuild(), reread(kFiles + 5), kSettle}},
    {"ARebuildSupersedesARebuild", {rebuild(true), rebuild(), kSettle}},
    {"ARebuildOfAnotherFolderSupersedesTheRereads", {rebuild(), write(kFiles), reread(kFiles), rebuild(true), kSettle}},
    {"ARebuildSupersedesTheRereadsBeforeIt", {rebuild(true), write(kFiles), reread(kFiles), rebuild(), kSettle}},
    {"ASaveDuringARebuildStaysNewer", {rebuild(), take(3, 88), reread(3), kSettle}},
    {"ASaveDuringRereadsStaysNewer", {rebuild(), kSettle, write(kFiles), reread(kFiles), take(kFiles, 5), reread(kFiles),
                                      kSettle}},
};

class NotesIndexTest : public ::testing::TestWithParam<IndexCase> {};

TEST_P(NotesIndexTest, HoldsEveryInfoFileOnceEverythingAskedIsRead) {
    IndexWorld world;
    NotesIndex index;
    QString rebuilt;  // the folder last rebuilt
    QHash<QString, Written> taken;
    for (const Act& act : GetParam().acts) {
        switch (act.what) {
        case Do::Rebuild:
            rebuilt = world.folder(act.other);
            taken.clear();
            index.rebuild(rebuilt);
            EXPECT_TRUE(index.building());
            break;
        case Do::Write:
            world.write(world.folder(false), addon(act.i), {act.rating, QStringLiteral("Written %1\r\nmore").arg(act.rating)});
            break;
        case Do::Reread:
            index.reread(world.folder(false), addon(act.i));
            break;
        case Do::Take: {
            const Written saved{act.rating, QStringLiteral("Typed %1").arg(act.rating)};
            index.take(addon(act.i), saved.rating, saved.notes);
            taken.insert(addon(act.i), saved);
            break;
        }
        case Do::Settle:
            ASSERT_TRUE(test::index_read(index));
            break;
        }
    }
    EXPECT_FALSE(index.building());
    expect_holds(index, world.expected(rebuilt, taken));
}

INSTANTIATE_TEST_SUITE_P(Orders, NotesIndexTest, ::testing::ValuesIn(kIndexCases), test::CaseName());

// Add-ons dropped on a list while the index of the info folder is being read (at start): each
// install rereads its info file, and Find still knows the notes of every add-on.
TEST(NotesIndexDropTest, ADropWhileTheIndexIsBuiltKeepsEveryNote) {
    test::WorkspaceWorld world;
    QHash<QString, Written> expected;
    const auto write_info = [&](const QString& name, const Written& written) {
        ASSERT_TRUE(write_records(world.info_folder + name + ".ADF",
                                  {{RecordValue::whole_number(qint16(written.rating)), RecordValue::text(written.notes)}},
                                  Durable::Later));
        expected.insert(name, written);
    };
    for (int i = 0; i < kFiles; ++i)
        write_info(addon(i), {1 + i % 100, QStringLiteral("Notes of %1").arg(i)});
    ASSERT_NO_FATAL_FAILURE(world.save_last_start());
    ASSERT_FALSE(world.workspace.start_up().first_run);
    world.workspace.show_type(1);
    ASSERT_TRUE(world.workspace.notes_index().building());  // its answer is not taken yet

    const QString downloads = world.dir.make_folder("downloads");
    QList<QUrl> dropped;
    for (int i = 0; i < 5; ++i) {
        const QString name = QStringLiteral("dropped %1.pak").arg(i);
        TempFolder::write_file(downloads + "/" + name, "d");
        write_info(name, {90 + i, QStringLiteral("Came with the drop %1").arg(i)});
        dropped.push_back(QUrl::fromLocalFile(downloads + "/" + name));
    }
    const DropResult result = world.workspace.install_dropped(Side::Active, dropped, {});
    EXPECT_EQ(result.installed, 5);
    EXPECT_TRUE(result.problems.empty());

    ASSERT_TRUE(test::jobs_done(world.workspace.jobs()));
    ASSERT_TRUE(test::index_read(world.workspace.notes_index()));
    expect_holds(world.workspace.notes_index(), expected);
    // And Find finds an add-on dropped by its notes.
    world.workspace.set_filter("came with the drop 3");
    EXPECT_EQ(world.workspace.list(Side::Active).names(), QStringList{"dropped 3.pak"});
}

}  // namespace
}  // namespace kitvane
