// The lists while they follow the disk, each figure a ratio against a baseline measured in the
// same run:
// - an Activate (from the call to both lists and their views' models updated) with 100,000
//   files in each folder, against the same Activate with ten files in each (with the bare
//   rename of each beside it);
// - a file created by another program in a watched folder of 100,000 files, from the write to
//   the list view's model showing it, against one bare listing and sort of that folder.
#include "addons/workspace.h"
#include "platform/clock.h"
#include "platform/program_folder.h"
#include "ratio.h"
#include "settings/profile.h"
#include "windows/widgets/file_list_view.h"
#include "widgets_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLarge = 100'000;
constexpr int kSmall = 10;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void make_files(const QString& folder, int n, const QString& prefix) {
    const QByteArray base = QFile::encodeName(folder);
    for (int i = 0; i < n; ++i) {
        const std::string path = base.toStdString() + "/" + prefix.toStdString() + std::to_string(i) + ".pak";
        ::close(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    }
}

// Runs the event loop until `done` holds or a few seconds have passed.
template <class Done>
bool run_until(Done done) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > 10'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

class NoStarter final : public kitvane::ProgramStarter {
public:
    kitvane::Status start(const QString&, const QStringList&, kitvane::WindowStyle) override {
        return kitvane::Status::success();
    }
};

// A workspace on a disabled and an active folder of `n` files each, both shown in list views.
struct World {
    explicit World(int n) {
        disabled = dir.filePath(QStringLiteral("off"));
        active = dir.filePath(QStringLiteral("maps"));
        QDir().mkpath(disabled);
        QDir().mkpath(active);
        make_files(disabled, n, QStringLiteral("off"));
        make_files(active, n, QStringLiteral("on"));
        make_files(disabled, 1, QStringLiteral("moved"));
        settings.set(kitvane::SettingsField::Type1Folder, active);
        settings.set(kitvane::SettingsField::DisabledPath, disabled);
        workspace.show_type(1);
        for (kitvane::FileListView* view : {&disabled_view, &active_view}) {
            view->resize(217, 305);
            view->show();
        }
        QCoreApplication::processEvents();
        // The watcher waits at most four times what a refresh takes before it refreshes again.
        QElapsedTimer refresh;
        refresh.start();
        workspace.list(kitvane::Side::Active).refresh();
        quiet_ms = std::max<qint64>(4 * kitvane::FolderWatcher::kDefaultInterval.count(), 6 * refresh.elapsed());
        QObject::connect(&workspace, &kitvane::Workspace::list_refreshed, [this] { last_refresh.start(); });
    }
    // Runs the event loop until the watcher has caught up with every change: no list refreshed
    // for longer than its cool-down, since the wait began.
    void settle() {
        last_refresh.start();
        run_until([this] { return last_refresh.elapsed() >= quiet_ms; });
    }

    QTemporaryDir dir;
    QString disabled, active;
    kitvane::FixedClock clock{QDate(2026, 12, 13)};
    kitvane::ProgramFiles files{kitvane::ProgramFolder(dir.path()), clock};
    kitvane::Settings settings;
    NoStarter starter;
    kitvane::SystemFileSystem fs;
    kitvane::Workspace workspace{settings, files, starter, fs};
    kitvane::FileListView disabled_view{workspace.list(kitvane::Side::Disabled), workspace.selection(kitvane::Side::Disabled)};
    kitvane::FileListView active_view{workspace.list(kitvane::Side::Active), workspace.selection(kitvane::Side::Active)};
    QElapsedTimer last_refresh;
    qint64 quiet_ms = 0;
};

// Activates "moved0.pak" and times it until both lists and both views' models are updated;
// then moves it back and lets the watcher catch up, untimed.
double activate_once(World& world, benchmark::State& state) {
    if (!kitvane::select_name(world.workspace.selection(kitvane::Side::Disabled), QStringLiteral("moved0.pak"))) {
        state.SkipWithError("nothing to activate");
        return 0;
    }
    const auto start = Clock::now();
    const kitvane::Outcome activated = world.workspace.move(kitvane::Side::Disabled);
    const double took = seconds(Clock::now() - start);
    if (!activated || world.workspace.active_list().row_of(QStringLiteral("moved0.pak")) < 0) {
        state.SkipWithError("the activate failed");
        return took;
    }
    (void)kitvane::select_name(world.workspace.selection(kitvane::Side::Active), QStringLiteral("moved0.pak"));
    (void)world.workspace.move(kitvane::Side::Active);
    world.settle();
    return took;
}

// The same file renamed there and back by the C library alone, timed one way: what the kernel
// itself takes for the move, which grows with the folders. Reported beside the ratio, so that
// the program's own share of an Activate can be told from the file system's.
double bare_rename(World& world) {
    const QByteArray from = QFile::encodeName(world.disabled + QStringLiteral("/moved0.pak"));
    const QByteArray to = QFile::encodeName(world.active + QStringLiteral("/moved0.pak"));
    const auto start = Clock::now();
    const int renamed = ::rename(from.constData(), to.constData());
    const double took = seconds(Clock::now() - start);
    if (renamed == 0)
        (void)::rename(to.constData(), from.constData());
    world.settle();
    return took;
}

void BM_ActivateLargeFoldersAgainstSmall(benchmark::State& state) {
    World small(kSmall);
    World large(kLarge);
    double small_s = 0;
    double large_s = 0;
    double small_rename_s = 0;
    double large_rename_s = 0;
    for (auto _ : state) {
        small_rename_s += bare_rename(small);
        large_rename_s += bare_rename(large);
        small_s += activate_once(small, state);
        const double round = activate_once(large, state);
        large_s += round;
        state.SetIterationTime(round);
    }
    kitvane::bench::report_ratio(state, {"ten_files_ms", small_s}, {"100k_files_ms", large_s}, 1000);
    const double n = double(state.iterations());
    state.counters["ten_files_rename_ms"] = 1000 * small_rename_s / n;
    state.counters["100k_files_rename_ms"] = 1000 * large_rename_s / n;
}
// Each round waits for the watcher to read both large folders again, so the rounds are counted
// rather than timed.
BENCHMARK(BM_ActivateLargeFoldersAgainstSmall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// The visible regular files of the folder, sorted without regard to case by the C library.
std::size_t bare_listing(const QByteArray& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.' && entry->d_type == DT_REG)
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) < 0; });
    benchmark::DoNotOptimize(names);
    return names.size();
}

void BM_OutsideFileShowsInALargeFolder(benchmark::State& state) {
    World world(kLarge);
    const QByteArray folder = QFile::encodeName(world.active);
    const QByteArray extra = QFile::encodeName(world.active + QStringLiteral("/Arrived outside.pak"));
    kitvane::AddonList& model = world.workspace.active_list();
    double baseline = 0;
    double measured = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        bare_listing(folder);
        baseline += seconds(Clock::now() - t0);

        QSignalSpy reset(&model, &QAbstractItemModel::rowsInserted);
        const auto t1 = Clock::now();
        ::close(::open(extra.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        const bool shown = run_until([&] { return !reset.isEmpty(); });
        const double took = seconds(Clock::now() - t1);
        if (!shown || model.row_of(QStringLiteral("Arrived outside.pak")) < 0) {
            state.SkipWithError("the file did not show");
            break;
        }
        measured += took;
        state.SetIterationTime(took);

        ::unlink(extra.constData());
        run_until([&] { return model.row_of(QStringLiteral("Arrived outside.pak")) < 0; });
        world.settle();
    }
    kitvane::bench::report_ratio(state, {"bare_listing_ms", baseline}, {"write_to_model_ms", measured}, 1000);
}
BENCHMARK(BM_OutsideFileShowsInALargeFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
    return kitvane::bench::run_widget_benchmarks(argc, argv, kitvane::bench::Platform::Offscreen);
}
