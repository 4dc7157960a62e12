// The window's thread while the program works on the disk: its longest gap (a 5 ms timer's
// longest pause, longest_gap.h) from the moment an action is asked for until its work is done and
// shown, against the longest gap of the same loop left idle for as long, in the same run. The
// window answers the user within max(3 x idle, 16 ms) while each of these runs:
// - F5 on a folder of 100,000 names;
// - Activate of 10,000 selected add-ons on one disk, and its undo;
// - a drop of 100 files on a list;
// - an archive just under 4 MiB that unpacks to about 290 MiB, installed;
// - ordering 100,000 names by date and by size;
// - Erase Info while the notes typed are still being saved.
#include "addons/workspace.h"
#include "platform/clock.h"
#include "platform/folder_listing.h"
#include "records/record_writer.h"
#include "settings/profile.h"
#include "longest_gap.h"
#include "ratio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

QString addon_name(int i) { return QStringLiteral("Addon %1.pak").arg(i, 6, 10, QLatin1Char('0')); }

// `count` files named addon_name(first..), each of `size` bytes (a sparse hole where not empty),
// with modification times spread so that no two are alike.
void make_files(const QString& folder, int count, int first = 0, qint64 size = 0) {
    QDir().mkpath(folder);
    for (int i = first; i < first + count; ++i) {
        const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + addon_name(i));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            continue;
        if (size > 0 && ::ftruncate(fd, size + i % 977) != 0) {
        }
        const timespec times[2] = {{1'700'000'000 + i * 37 % 100'003, 0}, {1'700'000'000 + i * 37 % 100'003, 0}};
        ::futimens(fd, times);
        ::close(fd);
    }
}

class NoStarter final : public kitvane::ProgramStarter {
public:
    kitvane::Status start(const QString&, const QStringList&, kitvane::WindowStyle) override {
        return kitvane::Status::success();
    }
};

// A workspace on type 1: `off` the disabled folder, `maps` the active one, `info` the info folder.
// The info saves take `save_delay` each, as on a slow disk.
struct World {
    explicit World(std::chrono::milliseconds save_delay = std::chrono::milliseconds(0)) {
        QDir().mkpath(off);
        QDir().mkpath(maps);
        QDir().mkpath(info);
        settings.set_from({"/g/game", off, "Game", "Maps", maps, "", "", "", "", "", ""});
        kitvane::InfoSaver::Writer slow = [save_delay](const QString& path, const std::vector<kitvane::RecordValue>& record) {
            std::this_thread::sleep_for(save_delay);
            kitvane::RecordWriter writer;
            if (kitvane::Status opened = writer.open(path); !opened)
                return opened;
            if (kitvane::Status written = writer.write(record); !written) {
                (void)writer.close();
                return written;
            }
            return writer.close();
        };
        workspace = std::make_unique<kitvane::Workspace>(settings, files, starter, fs, slow);
        QObject::connect(workspace.get(), &kitvane::Workspace::step_done,
                         [this](const std::shared_ptr<kitvane::Step>& done) { step = done; });
        (void)workspace->set_info_folder(info + QLatin1Char('/'));
        workspace->show_type(1);
    }
    kitvane::AddonList& list(kitvane::Side side) { return workspace->list(side); }
    void select_all(kitvane::Side side) {
        kitvane::AddonList& shown = list(side);
        workspace->selection(side).select(QItemSelection(shown.index(0), shown.index(shown.rowCount() - 1)),
                                          QItemSelectionModel::ClearAndSelect);
    }
    // Nothing runs away from the window's thread for the workspace any more.
    bool quiet() const {
        return !workspace->jobs().busy() && !workspace->notes_index().building() &&
               !const_cast<World*>(this)->workspace->info_pane().loading();
    }

    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/kitvane-bench-gaps-XXXXXX")};
    QString off = dir.filePath(QStringLiteral("off"));
    QString maps = dir.filePath(QStringLiteral("maps"));
    QString info = dir.filePath(QStringLiteral("info"));
    kitvane::FixedClock clock{QDate(2026, 12, 15)};
    kitvane::ProgramFiles files{kitvane::ProgramFolder(dir.filePath(QStringLiteral("program"))), clock};
    kitvane::Settings settings;
    NoStarter starter;
    kitvane::SystemFileSystem fs;
    std::unique_ptr<kitvane::Workspace> workspace;
    std::shared_ptr<kitvane::Step> step;
};

// What one round measured: the longest gap while the action ran, and while the loop was idle for
// as long.
struct Gaps {
    double busy = 0;
    double idle = 0;
};

// Asks for `act` from the event loop (as a key press would), runs the loop until `done` holds,
// and then runs it idle for as long.
template <class Act, class Done>
Gaps gaps_of(Act act, Done done) {
    bool asked = false;
    QTimer::singleShot(20, [&] {
        act();
        asked = true;
    });
    const auto started = Clock::now();
    const auto busy = kitvane::bench::longest_gap([&] { return asked && done(); }, std::chrono::minutes(5));
    const auto took = std::max<Clock::duration>(Clock::now() - started, std::chrono::milliseconds(200));
    const auto idle = kitvane::bench::longest_gap([] { return false; }, took);
    return {seconds(busy), seconds(idle)};
}

// Reports the sums of the rounds: both gaps, their ratio, and the bound the window keeps.
void report(benchmark::State& state, const Gaps& sum) {
    kitvane::bench::report_ratio(state, {"idle_gap_ms", sum.idle}, {"busy_gap_ms", sum.busy}, 1e3);
    const double n = double(state.iterations());
    const double bound = std::max(3 * sum.idle / n, 0.016);
    state.counters["bound_ms"] = 1e3 * bound;
    state.counters["within"] = sum.busy / n <= bound ? 1 : 0;
}

// Reports the sums of a second action measured in the same rounds under its own names.
void report_second(benchmark::State& state, const std::string& name, const Gaps& sum) {
    const double n = double(state.iterations());
    state.counters[name + "_gap_ms"] = 1e3 * sum.busy / n;
    state.counters[name + "_idle_gap_ms"] = 1e3 * sum.idle / n;
    state.counters[name + "_ratio"] = sum.idle > 0 ? sum.busy / sum.idle : 0;
    state.counters[name + "_within"] = sum.busy / n <= std::max(3 * sum.idle / n, 0.016) ? 1 : 0;
}

void add(Gaps& sum, const Gaps& one, benchmark::State& state) {
    sum.busy += one.busy;
    sum.idle += one.idle;
    state.SetIterationTime(one.busy);
}

void BM_GapRefreshLargeFolder(benchmark::State& state) {
    World world;
    make_files(world.maps, 100'000);
    world.list(kitvane::Side::Active).refresh();
    Gaps sum;
    for (auto _ : state) {
        kitvane::AddonList& active = world.list(kitvane::Side::Active);
        // Both lists read again: at once where F5 reads on the spot, else when the reads are back.
        int refreshed = 0;
        const auto connection = QObject::connect(world.workspace.get(), &kitvane::Workspace::list_refreshed,
                                                 [&refreshed] { ++refreshed; });
        Clock::time_point asked;
        add(sum, gaps_of([&] {
                asked = Clock::now();
                world.workspace->read_again();
            },
                         [&] {
                             return world.quiet() && (refreshed >= 2 || Clock::now() - asked > std::chrono::seconds(3));
                         }),
            state);
        QObject::disconnect(connection);
        if (active.rowCount() != 100'000) {
            state.SkipWithError("the list does not hold every name");
            break;
        }
    }
    report(state, sum);
}
BENCHMARK(BM_GapRefreshLargeFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GapActivateManyAndUndo(benchmark::State& state) {
    constexpr int kCount = 10'000;
    World world;
    make_files(world.off, kCount);
    world.list(kitvane::Side::Disabled).refresh();
    Gaps activate;
    Gaps undo;
    for (auto _ : state) {
        world.select_all(kitvane::Side::Disabled);
        kitvane::AddonList& active = world.list(kitvane::Side::Active);
        const Gaps a = gaps_of([&] { (void)world.workspace->move(kitvane::Side::Disabled); },
                               [&] { return active.rowCount() == kCount && world.quiet(); });
        const Gaps u = gaps_of([&] { (void)world.step->take_back(); },
                               [&] { return active.rowCount() == 0 && world.quiet(); });
        if (world.list(kitvane::Side::Disabled).rowCount() != kCount) {
            state.SkipWithError("the add-ons did not come back");
            break;
        }
        add(activate, a, state);
        undo.busy += u.busy;
        undo.idle += u.idle;
    }
    report(state, activate);
    report_second(state, "undo", undo);
}
BENCHMARK(BM_GapActivateManyAndUndo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GapDropHundredFiles(benchmark::State& state) {
    constexpr int kCount = 100;
    World world;
    const QString downloads = world.dir.filePath(QStringLiteral("downloads"));
    Gaps sum;
    int round = 0;
    for (auto _ : state) {
        make_files(downloads, kCount, round * kCount, 64 * 1024);
        QList<QUrl> urls;
        for (int i = round * kCount; i < (round + 1) * kCount; ++i)
            urls.append(QUrl::fromLocalFile(downloads + QLatin1Char('/') + addon_name(i)));
        kitvane::AddonList& active = world.list(kitvane::Side::Active);
        const int expected = (round + 1) * kCount;
        add(sum, gaps_of([&] { (void)world.workspace->install_dropped(kitvane::Side::Active, urls, [](const QString&) { return true; }); },
                         [&] { return active.rowCount() == expected && world.quiet(); }),
            state);
        ++round;
    }
    report(state, sum);
}
BENCHMARK(BM_GapDropHundredFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A .tar.gz just under 4 MiB, unpacked on the spot where installs of small archives are, that
// unpacks to about 75 times its size (under the hundredfold an archive and each of its entries
// may unpack to): 60 add-ons, each 60 KiB that do not compress and 4.7 MiB of zeros.
bool make_archive(const QString& path, QStringList& entries) {
    archive* out = archive_write_new();
    archive_write_set_format_pax_restricted(out);
    archive_write_add_filter_gzip(out);
    if (archive_write_open_filename(out, QFile::encodeName(path).constData()) != ARCHIVE_OK)
        return false;
    QByteArray noise(60 * 1024, Qt::Uninitialized);
    QRandomGenerator rng(7);
    const QByteArray zeros(1 << 20, '\0');
    constexpr qint64 kZeros = (qint64(47) << 20) / 10;
    for (int i = 0; i < 60; ++i) {
        rng.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        const QString name = QStringLiteral("zeros %1.pak").arg(i);
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.toUtf8().constData());
        archive_entry_set_size(entry, noise.size() + kZeros);
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_write_header(out, entry);
        archive_write_data(out, noise.constData(), size_t(noise.size()));
        for (qint64 left = kZeros; left > 0; left -= zeros.size())
            archive_write_data(out, zeros.constData(), size_t(std::min<qint64>(left, zeros.size())));
        archive_entry_free(entry);
        entries.append(name);
    }
    archive_write_close(out);
    archive_write_free(out);
    return true;
}

void BM_GapInstallArchiveOfZeros(benchmark::State& state) {
    World world;
    const QString archive = world.dir.filePath(QStringLiteral("bomb-ish.tar.gz"));
    QStringList entries;
    if (!make_archive(archive, entries)) {
        state.SkipWithError("no archive");
        return;
    }
    state.counters["packed_mib"] = double(QFileInfo(archive).size()) / (1 << 20);
    Gaps sum;
    for (auto _ : state) {
        kitvane::AddonList& active = world.list(kitvane::Side::Active);
        bool finished = false;
        const auto connection = QObject::connect(world.workspace.get(), &kitvane::Workspace::archive_install_finished,
                                                 [&finished] { finished = true; });
        add(sum, gaps_of([&] {
                const kitvane::ArchiveInstallResult result = world.workspace->install_archive(archive, entries, world.maps);
                if (!result.started)
                    finished = true;
                if (!result.status)
                    std::fprintf(stderr, "%s\n", qPrintable(result.status.message()));
                for (const auto& refusal : result.refused)
                    std::fprintf(stderr, "%s: %d %s\n", qPrintable(refusal.path), int(refusal.why), qPrintable(refusal.status.message()));
            },
                         [&] { return finished && world.quiet(); }),
            state);
        QObject::disconnect(connection);
        if (active.rowCount() != entries.size()) {
            state.SkipWithError("the archive was not installed");
            break;
        }
        state.PauseTiming();
        for (const QString& name : entries)
            QFile::remove(world.maps + QLatin1Char('/') + name);
        world.list(kitvane::Side::Active).refresh();
        kitvane::bench::longest_gap([&] { return world.quiet(); }, std::chrono::seconds(10));
        state.ResumeTiming();
    }
    report(state, sum);
}
BENCHMARK(BM_GapInstallArchiveOfZeros)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GapSortLargeFolder(benchmark::State& state) {
    World world;
    make_files(world.maps, 100'000, 0, 4096);
    world.list(kitvane::Side::Active).refresh();
    // The first rows by date and by size (make_files: no two dates alike; the sizes repeat
    // every 977 files, the largest first at 976).
    int newest_at = 0;
    for (int i = 0; i < 100'000; ++i)
        newest_at = i * 37 % 100'003 > newest_at * 37 % 100'003 ? i : newest_at;
    const QString newest = addon_name(newest_at);
    const QString largest = addon_name(976);
    Gaps by_date;
    Gaps by_size;
    for (auto _ : state) {
        kitvane::AddonList& active = world.list(kitvane::Side::Active);
        const Gaps d = gaps_of([&] { world.workspace->set_sort(kitvane::SortOrder::Modified); },
                               [&] { return active.name_at(0) == newest && world.quiet(); });
        const Gaps s = gaps_of([&] { world.workspace->set_sort(kitvane::SortOrder::Size); },
                               [&] { return active.name_at(0) == largest && world.quiet(); });
        world.workspace->set_sort(kitvane::SortOrder::Name);
        add(by_date, d, state);
        by_size.busy += s.busy;
        by_size.idle += s.idle;
    }
    report(state, by_date);
    report_second(state, "size", by_size);
}
BENCHMARK(BM_GapSortLargeFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GapEraseInfoWhileSaving(benchmark::State& state) {
    World world(std::chrono::milliseconds(150));
    make_files(world.off, 3);
    world.list(kitvane::Side::Disabled).refresh();
    Gaps sum;
    int round = 0;
    for (auto _ : state) {
        world.workspace->selection(kitvane::Side::Disabled)
            .setCurrentIndex(world.list(kitvane::Side::Disabled).index(0), QItemSelectionModel::ClearAndSelect);
        world.workspace->pick(kitvane::Side::Disabled);
        kitvane::bench::longest_gap([&] { return world.quiet(); }, std::chrono::seconds(10));
        // Notes typed in a few keystrokes: each a save on the slow disk.
        for (int k = 0; k < 4; ++k)
            world.workspace->info_pane().type_notes(QStringLiteral("round %1, key %2").arg(round).arg(k));
        add(sum, gaps_of([&] { world.workspace->erase_info(); }, [&] { return world.quiet(); }), state);
        ++round;
    }
    report(state, sum);
}
BENCHMARK(BM_GapEraseInfoWhileSaving)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
