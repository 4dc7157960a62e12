// Showing a large folder in the main window's file list. The baseline is reading the folder
// into an AddonList with no view attached; the figure is the same with a shown list view that
// lays itself out and paints, as a ratio of the baseline measured in the same run.
#include "addons/addon_list.h"
#include "windows/widgets/file_list_view.h"
#include "widgets_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <map>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// A folder of n empty files and an empty folder beside it, made once per size.
struct Folders {
    QTemporaryDir dir;
    QString big;
    QString empty;
};

const Folders& folders_of(int n) {
    static std::map<int, std::unique_ptr<Folders>> made;
    std::unique_ptr<Folders>& folders = made[n];
    if (!folders) {
        folders = std::make_unique<Folders>();
        QDir(folders->dir.path()).mkpath(QStringLiteral("big"));
        QDir(folders->dir.path()).mkpath(QStringLiteral("empty"));
        folders->big = folders->dir.filePath(QStringLiteral("big"));
        folders->empty = folders->dir.filePath(QStringLiteral("empty"));
        for (int i = 0; i < n; ++i) {
            QFile file(folders->big + QStringLiteral("/addon%1.pak").arg(i));
            (void)file.open(QIODevice::WriteOnly);
        }
    }
    return *folders;
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One round: the large folder, then the empty one; after each, the view (if any) catches up.
double show_both(kitvane::AddonList& list, const Folders& folders, bool with_view) {
    const auto start = Clock::now();
    for (const QString& folder : {folders.big, folders.empty}) {
        (void)list.set_folder(folder);
        if (with_view)
            QCoreApplication::processEvents();
    }
    return seconds_since(start);
}

void BM_LargeFolderInListView(benchmark::State& state) {
    const Folders& folders = folders_of(int(state.range(0)));
    kitvane::AddonList bare;
    kitvane::AddonList shown;
    QItemSelectionModel selection(&shown);
    kitvane::FileListView view(shown, selection);
    view.resize(217, 305);
    view.show();
    QCoreApplication::processEvents();

    double baseline = 0;
    double measured = 0;
    for (auto _ : state) {
        baseline += show_both(bare, folders, false);
        const double round = show_both(shown, folders, true);
        measured += round;
        state.SetIterationTime(round);
    }
    state.counters["view_over_listing"] = baseline > 0 ? measured / baseline : 0;
}
BENCHMARK(BM_LargeFolderInListView)->Arg(10'000)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return kitvane::bench::run_widget_benchmarks(argc, argv, kitvane::bench::Platform::Offscreen);
}
