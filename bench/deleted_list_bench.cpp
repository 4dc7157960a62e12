// A lookup in the deleted add-ons list (what every Activate and install asks) in a list of a
// million records against one in a list of ten. Both lookups are made in every iteration, so
// that the machine's noise falls on both alike; the files are read once, before the timing.
#include "addons/deleted_addons.h"
#include "records/record_writer.h"
#include "ratio.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

QString addon_name(int n) { return QStringLiteral("Community-Map-Pack-%1.pak").arg(n); }

// A deleted add-ons list of `count` records in folder.
void write_list(const QString& folder, int count) {
    kitvane::RecordWriter writer;
    if (!writer.open(folder + QStringLiteral("/KitvaneDELD.Dat"), kitvane::TextBytes::Exact))
        throw std::runtime_error("cannot write the list");
    for (int n = 0; n < count; ++n)
        if (!writer.write({kitvane::RecordValue::text(addon_name(n)), kitvane::RecordValue::date(QDate(2026, 1, 1))}))
            throw std::runtime_error("cannot write the list");
    if (!writer.close())
        throw std::runtime_error("cannot write the list");
}

void BM_DeletedOnInAMillionAgainstTen(benchmark::State& state) {
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kitvane-bench-deleted-XXXXXX"));
    const QString small_folder = dir.filePath(QStringLiteral("ten"));
    const QString large_folder = dir.filePath(QStringLiteral("million"));
    QDir().mkpath(small_folder);
    QDir().mkpath(large_folder);
    write_list(small_folder, 10);
    write_list(large_folder, 1'000'000);
    const kitvane::SystemClock clock;
    const kitvane::ProgramFiles small_files{kitvane::ProgramFolder(small_folder), clock};
    const kitvane::ProgramFiles large_files{kitvane::ProgramFolder(large_folder), clock};
    const kitvane::DeletedAddons small(small_files);
    const kitvane::DeletedAddons large(large_files);
    if (!small.deleted_on(addon_name(5)) || !large.deleted_on(addon_name(999'999))) {
        state.SkipWithError("a listed name was not found");
        return;
    }

    double small_seconds = 0;
    double large_seconds = 0;
    int n = 0;
    for (auto _ : state) {
        // A name on the list and one that is not, in turn.
        const QString name = addon_name(++n % 2 == 0 ? 7 : 2'000'000 + n);
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(small.deleted_on(name));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(large.deleted_on(name));
        const auto t2 = Clock::now();
        small_seconds += seconds(t1 - t0);
        large_seconds += seconds(t2 - t1);
        state.SetIterationTime(seconds(t2 - t1));
    }
    kitvane::bench::report_ratio(state, {"ten_us", small_seconds}, {"million_us", large_seconds}, 1e6);
}
BENCHMARK(BM_DeletedOnInAMillionAgainstTen)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1);

}  // namespace
