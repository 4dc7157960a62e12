// Many add-ons at once, each against a bare baseline measured in the same run:
// - a keystroke of the find field narrowing two lists of 100,000 names (their notes looked in
//   too) against one bare listing and sorting of that folder;
// - reading the notes index of an info folder of 100,000 files against reading the same bytes
//   of each file bare;
// - activating 10,000 selected add-ons, and taking that back, against 10,000 bare renames;
// - ordering 100,000 names by rating against sorting them by name;
// - the window's thread's longest stall while the notes index of 100,000 info files is built,
//   against its longest stall while idle.
#include "addons/notes_index.h"
#include "addons/workspace.h"
#include "platform/clock.h"
#include "platform/file_prefix.h"
#include "platform/folder_listing.h"
#include "platform/path_bytes.h"
#include "records/record_writer.h"
#include "settings/profile.h"
#include "longest_gap.h"
#include "ratio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

QString addon_name(int i) { return QStringLiteral("Addon Map %1 of the Castle.pak").arg(i, 6, 10, QLatin1Char('0')); }

void make_empty_files(const QString& folder, int count) {
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        const int fd = ::open(QFile::encodeName(folder + QLatin1Char('/') + addon_name(i)).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::close(fd);
    }
}

QString notes_of(int i) {
    return QStringLiteral("Played on %1. A long crawl through the keep, with a boss at the end.\r\nRated by the "
                          "clan: worth it for the music and the secret rooms.").arg(i);
}

void BM_FilterKeystrokeAgainstListing(benchmark::State& state) {
    constexpr int kNames = 100000;
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kitvane-bench-find-XXXXXX"));
    const QString folder = dir.filePath(QStringLiteral("addons"));
    make_empty_files(folder, kNames);
    kitvane::NotesIndex index;
    for (int i = 0; i < kNames; ++i)
        index.take(addon_name(i), 1 + i % 100, notes_of(i));
    kitvane::AddonList lists[2];
    for (kitvane::AddonList& list : lists) {
        list.set_notes_hold([&index](const QString& name, const QString& searched) { return index.notes_hold(name, searched); });
        (void)list.set_folder(folder);
        list.set_filter(QStringLiteral("Map 0"));  // the search forms are made once, at the first filter
    }
    // Keystrokes that narrow and widen the lists in turn: "Map 01" and back to "Map 0".
    const QString texts[] = {QStringLiteral("Map 01"), QStringLiteral("Map 0")};
    double bare = 0;
    double keystroke = 0;
    int k = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const QStringList listed = kitvane::list_addon_files(folder);
        const auto t1 = Clock::now();
        for (kitvane::AddonList& list : lists)
            list.set_filter(texts[k++ % 2]);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(listed.size());
        bare += seconds(t1 - t0);
        keystroke += seconds(t2 - t1);
        state.SetIterationTime(seconds(t2 - t1));
    }
    state.counters["shown"] = double(lists[0].names().size());
    kitvane::bench::report_ratio(state, {"listing_ms", bare}, {"keystroke_ms", keystroke}, 1e3);
}
BENCHMARK(BM_FilterKeystrokeAgainstListing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// An info folder with the info files of add-ons 0 to count - 1.
void make_info_files(const QString& info, int count) {
    QDir().mkpath(info);
    for (int i = 0; i < count; ++i) {
        (void)kitvane::write_records(info + QLatin1Char('/') + addon_name(i) + QStringLiteral(".ADF"),
                                     {{kitvane::RecordValue::whole_number(qint16(1 + i % 100)), kitvane::RecordValue::text(notes_of(i))}},
                                     kitvane::Durable::Later);
    }
}

void BM_NotesIndexAgainstBareReads(benchmark::State& state) {
    constexpr int kFiles = 100000;
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kitvane-bench-index-XXXXXX"));
    const QString info = dir.filePath(QStringLiteral("info"));
    make_info_files(info, kFiles);
    double bare = 0;
    double indexed = 0;
    qsizetype entries = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // Bare: the same listing and the same bytes of every file, read and dropped.
        const QByteArray listed = kitvane::read_file_names(info);
        qsizetype bytes = 0;
        for (qsizetype start = 0; start < listed.size();) {
            const qsizetype end = listed.indexOf('\0', start);
            bytes += kitvane::read_file_start(info + QLatin1Char('/') + kitvane::path_text(listed.sliced(start, end - start)),
                                              kitvane::NotesIndex::kNotesKept + 32)
                         .size();
            start = end + 1;
        }
        const auto t1 = Clock::now();
        entries = kitvane::NotesIndex::read_folder(info + QLatin1Char('/')).size();
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(bytes);
        bare += seconds(t1 - t0);
        indexed += seconds(t2 - t1);
        state.SetIterationTime(seconds(t2 - t1));
    }
    state.counters["entries"] = double(entries);
    kitvane::bench::report_ratio(state, {"bare_ms", bare}, {"index_ms", indexed}, 1e3);
}
BENCHMARK(BM_NotesIndexAgainstBareReads)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SortByRatingAgainstByName(benchmark::State& state) {
    constexpr int kNames = 100000;
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kitvane-bench-sort-XXXXXX"));
    const QString folder = dir.filePath(QStringLiteral("addons"));
    make_empty_files(folder, kNames);
    QHash<QString, int> ratings;
    for (int i = 0; i < kNames; ++i)
        ratings.insert(addon_name(i), 1 + (i * 7919) % 100);
    kitvane::AddonList list;
    list.set_info_of([&ratings](const QString& name) { return kitvane::AddonList::Info{ratings.value(name), QString()}; });
    (void)list.set_folder(folder);
    // The names as a listing gives them, before they are sorted by name.
    QStringList unsorted = list.all_names();
    std::reverse(unsorted.begin(), unsorted.end());
    double by_name = 0;
    double by_rating = 0;
    for (auto _ : state) {
        QStringList names = unsorted;
        const auto t0 = Clock::now();
        kitvane::sort_addon_names(names);
        const auto t1 = Clock::now();
        list.set_sort(kitvane::SortOrder::Rating);
        const auto t2 = Clock::now();
        state.PauseTiming();
        list.set_sort(kitvane::SortOrder::Name);
        state.ResumeTiming();
        benchmark::DoNotOptimize(names.size());
        by_name += seconds(t1 - t0);
        by_rating += seconds(t2 - t1);
        state.SetIterationTime(seconds(t2 - t1));
    }
    kitvane::bench::report_ratio(state, {"by_name_ms", by_name}, {"by_rating_ms", by_rating}, 1e3);
}
BENCHMARK(BM_SortByRatingAgainstByName)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A workspace on a program folder of its own, type 1 on "maps" and the disabled add-ons in "off".
struct BatchWorld {
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/kitvane-bench-batch-XXXXXX")};
    QString off = dir.filePath(QStringLiteral("off"));
    QString maps = dir.filePath(QStringLiteral("maps"));
    kitvane::SystemClock clock;
    kitvane::ProgramFiles files{kitvane::ProgramFolder(dir.path()), clock};
    kitvane::Settings settings;
    kitvane::ProcessStarter starter;  // never asked to start anything here
    kitvane::SystemFileSystem fs;
    std::unique_ptr<kitvane::Workspace> workspace;
    std::shared_ptr<kitvane::Step> step;

    explicit BatchWorld(int count) {
        make_empty_files(off, count);
        QDir().mkpath(maps);
        settings.set_from({"/g/game", off, "Game", "Maps", maps, "", "", "", "", "", ""});
        workspace = std::make_unique<kitvane::Workspace>(settings, files, starter, fs);
        QObject::connect(workspace.get(), &kitvane::Workspace::step_done,
                         [this](const std::shared_ptr<kitvane::Step>& done) { step = done; });
        workspace->show_type(1);
    }
};

// The window's thread while the workspace's notes index of 100,000 info files is built (its
// lists showing those 100,000 add-ons): the longest gap of a 5 ms timer against the longest
// while idle for as long.
void BM_StallWhileIndexBuilt(benchmark::State& state) {
    constexpr int kFiles = 100000;
    BatchWorld world(kFiles);
    const QString info = world.dir.filePath(QStringLiteral("info"));
    make_info_files(info, kFiles);
    kitvane::NotesIndex& index = world.workspace->notes_index();
    double building = 0;
    double idle = 0;
    for (auto _ : state) {
        const auto started = Clock::now();
        index.rebuild(info);
        const auto during = kitvane::bench::longest_gap([&index] { return !index.building(); }, std::chrono::minutes(2));
        const auto took = Clock::now() - started;
        const auto quiet = kitvane::bench::longest_gap([] { return false; }, took);
        if (index.size() != kFiles) {
            state.SkipWithError("the index does not hold every info file");
            break;
        }
        building += seconds(during);
        idle += seconds(quiet);
        state.SetIterationTime(seconds(took));
    }
    kitvane::bench::report_ratio(state, {"idle_stall_ms", idle}, {"build_stall_ms", building}, 1e3);
}
BENCHMARK(BM_StallWhileIndexBuilt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void rename_all(const QString& from, const QString& to, const QStringList& names) {
    for (const QString& name : names)
        std::rename(QFile::encodeName(from + QLatin1Char('/') + name).constData(),
                    QFile::encodeName(to + QLatin1Char('/') + name).constData());
}

void BM_ActivateManyAgainstBareRenames(benchmark::State& state) {
    constexpr int kCount = 10000;
    BatchWorld world(kCount);
    kitvane::Workspace& workspace = *world.workspace;
    const QStringList names = kitvane::list_addon_files(world.off);
    double bare = 0;
    double activated = 0;
    double undone = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        rename_all(world.off, world.maps, names);
        rename_all(world.maps, world.off, names);
        const auto t1 = Clock::now();
        state.PauseTiming();
        workspace.list(kitvane::Side::Disabled).refresh();
        workspace.list(kitvane::Side::Active).refresh();
        workspace.selection(kitvane::Side::Disabled).select(
            QItemSelection(workspace.list(kitvane::Side::Disabled).index(0),
                           workspace.list(kitvane::Side::Disabled).index(kCount - 1)),
            QItemSelectionModel::ClearAndSelect);
        state.ResumeTiming();
        const auto t2 = Clock::now();
        const kitvane::Outcome moved = workspace.move(kitvane::Side::Disabled);
        const auto t3 = Clock::now();
        const kitvane::Outcome back = world.step->take_back();
        const auto t4 = Clock::now();
        if (!moved.ok() || moved.count != kCount || !back.ok()) {
            state.SkipWithError("the batch failed");
            break;
        }
        bare += seconds(t1 - t0) / 2;  // one way
        activated += seconds(t3 - t2);
        undone += seconds(t4 - t3);
        state.SetIterationTime(seconds(t3 - t2));
    }
    kitvane::bench::report_ratio(state, {"renames_ms", bare}, {"activate_ms", activated}, 1e3);
    state.counters["undo_ms"] = 1e3 * undone / double(state.iterations());
    state.counters["undo_ratio"] = bare > 0 ? undone / bare : 0;
}
BENCHMARK(BM_ActivateManyAgainstBareRenames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
