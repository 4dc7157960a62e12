// Listing a large add-on folder with AddonList against a bare readdir and a case-insensitive
// sort of the same folder, both measured in every iteration so that the machine's noise falls
// on both alike.
#include "addons/addon_list.h"
#include "ratio.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <stdexcept>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFiles = 100'000;

// A folder of kFiles empty files, made once for the whole run: with names of mixed case
// (kind 0), or with names that share a long start and differ in a number (kind 1), as a set of
// numbered add-ons does.
QString large_folder(int kind) {
    static QTemporaryDir dirs[2] = {QTemporaryDir(QDir::tempPath() + QStringLiteral("/kitvane-bench-listing-XXXXXX")),
                                    QTemporaryDir(QDir::tempPath() + QStringLiteral("/kitvane-bench-listing-XXXXXX"))};
    static bool made[2] = {false, false};
    QTemporaryDir& dir = dirs[kind];
    if (made[kind])
        return dir.path();
    std::mt19937 random(42);
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_ -";
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::uniform_int_distribution<int> length(6, 24);
    const QByteArray folder = QFile::encodeName(dir.path());
    for (int i = 0; i < kFiles; ++i) {
        std::string name;
        if (kind == 0) {
            for (int n = length(random); n > 0; --n)
                name += letters[pick(random)];
            name += "-" + std::to_string(i) + ".pak";
        } else {
            name = "Community-Map-Pack-" + std::to_string(i) + ".pak";
        }
        const std::string path = folder.toStdString() + "/" + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            throw std::runtime_error("cannot make " + path);
        ::close(fd);
    }
    made[kind] = true;
    return dir.path();
}

// The baseline: the visible regular files of the folder, sorted without regard to case by
// the C library.
std::vector<std::string> bare_listing(const QByteArray& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.' && entry->d_type == DT_REG)
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) < 0; });
    return names;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// One round: the bare listing of `folder`, then `work`, which returns how many names it
// listed. Adds both times to the totals and gives the work's time as the iteration's.
template <class Work>
void time_round(benchmark::State& state, const QByteArray& folder, double& baseline, double& measured, Work work) {
    const auto t0 = Clock::now();
    auto names = bare_listing(folder);
    benchmark::DoNotOptimize(names);
    const auto t1 = Clock::now();
    const std::size_t listed = work();
    benchmark::DoNotOptimize(listed);
    const auto t2 = Clock::now();
    if (names.size() != listed)
        state.SkipWithError("the two listings differ");
    baseline += seconds(t1 - t0);
    measured += seconds(t2 - t1);
    state.SetIterationTime(seconds(t2 - t1));
}

// One iteration: the bare listing, then a new list shown on the folder (set_folder) and read
// again (refresh): two listings.
void BM_SetFolderAndRefresh(benchmark::State& state) {
    const QString folder = large_folder(int(state.range(0)));
    const QByteArray encoded = QFile::encodeName(folder);
    double baseline = 0;
    double measured = 0;
    for (auto _ : state) {
        kitvane::AddonList list;
        time_round(state, encoded, baseline, measured, [&] {
            (void)list.set_folder(folder);
            list.refresh();
            return std::size_t(list.names().size());
        });
    }
    // set_folder plus refresh against one bare listing.
    kitvane::bench::report_ratio(state, {"bare_ms", baseline}, {"kitvane_ms", measured}, 1000);
    // The same per listing: (set_folder plus refresh) / 2 against one bare listing.
    state.counters["ratio_per_listing"] = measured / 2 / baseline;
}
BENCHMARK(BM_SetFolderAndRefresh)->ArgName("shared_start")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

// A refresh of a list already on the unchanged folder against the bare listing.
void BM_Refresh(benchmark::State& state) {
    const QString folder = large_folder(int(state.range(0)));
    const QByteArray encoded = QFile::encodeName(folder);
    kitvane::AddonList list;
    (void)list.set_folder(folder);
    double baseline = 0;
    double measured = 0;
    for (auto _ : state) {
        time_round(state, encoded, baseline, measured, [&] {
            list.refresh();
            return std::size_t(list.names().size());
        });
    }
    kitvane::bench::report_ratio(state, {"bare_ms", baseline}, {"kitvane_ms", measured}, 1000);
}
BENCHMARK(BM_Refresh)->ArgName("shared_start")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

// A refresh after one file of the folder was added or removed, which reads and sorts the
// whole folder again, against the bare listing.
void BM_RefreshAfterAChange(benchmark::State& state) {
    const QString folder = large_folder(int(state.range(0)));
    const QByteArray encoded = QFile::encodeName(folder);
    const QByteArray extra = QFile::encodeName(folder + QStringLiteral("/Extra added.pak"));
    kitvane::AddonList list;
    (void)list.set_folder(folder);
    double baseline = 0;
    double measured = 0;
    bool added = false;
    for (auto _ : state) {
        if (added)
            ::unlink(extra.constData());
        else
            ::close(::open(extra.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        added = !added;
        time_round(state, encoded, baseline, measured, [&] {
            list.refresh();
            return std::size_t(list.names().size());
        });
    }
    if (added)
        ::unlink(extra.constData());
    kitvane::bench::report_ratio(state, {"bare_ms", baseline}, {"kitvane_ms", measured}, 1000);
}
BENCHMARK(BM_RefreshAfterAChange)->ArgName("shared_start")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
