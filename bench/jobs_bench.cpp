// The window's thread while a 1 GiB add-on is copied across two file systems (a tmpfs, /dev/shm,
// and the disk of the temporary folders), and the undo of an Activate in large folders:
//
// - BM_StallDuringCopy: the longest gap between two ticks of a 5 ms timer on the window's thread
//   while the copy runs, against the longest gap while idle for as long ("ratio").
// - BM_NotesKeystrokeDuringCopy: a key typed into the real window's notes while the copy runs,
//   against one typed while idle.
// - BM_UndoActivateLargeFolders: the undo of an Activate in folders of 100,000 files each,
//   against the Activate itself.
#include "addons/workspace.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "longest_gap.h"
#include "ratio.h"
#include "settings/program_files.h"
#include "windows/dialogs.h"
#include "windows/main_window.h"
#include "widgets_main.h"
#include "support/waits.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace kitvane;
using Clock = std::chrono::steady_clock;

constexpr qint64 kLargeAddon = qint64(1) << 30;
constexpr int kLargeFolder = 100'000;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Stands in where the workspace and the window want a starter: it reports success and launches
// nothing.
class NoStarter final : public ProgramStarter {
public:
    Status start(const QString&, const QStringList&, WindowStyle) override { return Status::success(); }
};

// Writes real zeros instead of only setting the length, so that a copy has data to move.
void make_file(const QString& path, qint64 size) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    static const char block[1 << 16] = {};
    // 1 GiB takes 16,384 full blocks of 65,536 bytes. A write may take less than it was given, so
    // only the n bytes written are counted off.
    for (qint64 left = size; left > 0;) {
        const ssize_t n = ::write(fd, block, std::size_t(std::min<qint64>(left, sizeof block)));
        if (n <= 0)
            break;
        left -= n;
    }
    ::close(fd);
}

// Makes n empty files named prefix, index, ".pak": a prefix of "moved" with n = 1 gives
// moved0.pak, the name the undo benchmark selects.
void make_files(const QString& folder, int n, const QString& prefix) {
    const std::string base = QFile::encodeName(folder).toStdString();
    for (int i = 0; i < n; ++i)
        ::close(::open((base + "/" + prefix.toStdString() + std::to_string(i) + ".pak").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
}

// Returns 0 where stat fails, so two unreadable paths would compare as one device.
dev_t device_of(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_dev : 0;
}

using kitvane::bench::longest_gap;

// The disabled folder on /dev/shm with a 1 GiB add-on, the type's folder on the disk, shown in
// a real main window.
struct CopyWorld {
    // Where the two file systems are not to be had, it sets reason and returns early with window
    // still null, so a benchmark must look at reason before it uses anything else here.
    CopyWorld()
        : shm(QStringLiteral("/dev/shm/kitvane-bench-XXXXXX")),
          disk(QDir::tempPath() + QStringLiteral("/kitvane-bench-jobs-XXXXXX")) {
        // On a single file system a move can be a mere rename, which would leave no long copy to
        // measure.
        if (!shm.isValid() || !disk.isValid() || device_of(shm.path()) == device_of(disk.path())) {
            reason = "needs /dev/shm and the temporary folder on two file systems";
            return;
        }
        disabled = shm.filePath(QStringLiteral("off"));
        active = disk.filePath(QStringLiteral("maps"));
        QDir().mkpath(disabled);
        QDir().mkpath(active);
        QDir().mkpath(disk.filePath(QStringLiteral("info")));
        make_file(disabled + QStringLiteral("/big.pak"), kLargeAddon);
        window = std::make_unique<MainWindow>(settings, workspace, dialogs, starter, registry);
        settings.set(SettingsField::Type1Folder, active);
        settings.set(SettingsField::DisabledPath, disabled);
        window->info_folder_field()->setText(disk.filePath(QStringLiteral("info")) + QLatin1Char('/'));
        window->apply_options();
        window->show();
        // Lets the window's first events run now, so that they do not fall into a measured span.
        QCoreApplication::processEvents();
    }
    // Runs before any member is destroyed, so that notes still to be saved go out while the
    // temporary folders exist.
    ~CopyWorld() { workspace.info_pane().flush(); }

    // Starts the copy of big.pak into the type's folder.
    bool start_activate() {
        if (!select_name(workspace.selection(Side::Disabled), QStringLiteral("big.pak")))
            return false;
        // Only Started will do: the callers go on to watch jobs().busy(), which needs a job that
        // runs on after this call.
        return workspace.move(Side::Disabled).kind == Outcome::Kind::Started;
    }
    // Puts it back by a rename-free copy that the benchmark does not time.
    void put_back() {
        (void)kitvane::test::jobs_done(workspace.jobs());
        QCoreApplication::processEvents();
        // Moves back only what really arrived. The job was waited for above, so the file is no
        // longer being written when this looks for it.
        if (QFile::exists(active + QStringLiteral("/big.pak"))) {
            (void)select_name(workspace.selection(Side::Active), QStringLiteral("big.pak"));
            (void)workspace.move(Side::Active);
            (void)kitvane::test::jobs_done(workspace.jobs());
        }
        QCoreApplication::processEvents();
    }

    std::string reason;
    // The order of these members matters. The workspace is built from the settings, files, starter
    // and fs above it, and destruction runs the other way: the window goes first, then the
    // workspace, and the temporary folders after everything that works in them.
    QTemporaryDir shm, disk;
    QString disabled, active;
    FixedClock clock{QDate(2026, 1, 1)};
    ProgramFiles files{ProgramFolder(disk.path()), clock};
    Settings settings;
    QtDialogs dialogs;
    NoStarter starter;
    MemoryRegistry registry;
    SystemFileSystem fs;
    Workspace workspace{settings, files, starter, fs};
    std::unique_ptr<MainWindow> window;
};

void BM_StallDuringCopy(benchmark::State& state) {
    CopyWorld world;
    if (!world.reason.empty()) {
        state.SkipWithError(world.reason.c_str());
        return;
    }
    double copying = 0;
    double idle = 0;
    for (auto _ : state) {
        if (!world.start_activate()) {
            state.SkipWithError("the activate did not start a job");
            return;
        }
        const auto started = Clock::now();
        // Runs the event loop until the job is over, or for two minutes at most.
        const auto during = longest_gap([&] { return !world.workspace.jobs().busy(); }, std::chrono::minutes(2));
        const auto took = Clock::now() - started;
        // The condition is never true, so this lasts the whole of took: a copy of 1.5 s is set
        // against 1.5 s of idling. A shorter idle run would have fewer chances to catch a long
        // gap.
        const auto quiet = longest_gap([] { return false; }, took);
        copying += seconds(during);
        idle += seconds(quiet);
        // The iteration's time is the length of the copy; the gaps themselves show only in the
        // ratio's figures.
        state.SetIterationTime(seconds(took));
        state.PauseTiming();
        // Every iteration needs big.pak in the disabled folder again, and moving it there is
        // another copy of 1 GiB, kept out of the timing.
        world.put_back();
        state.ResumeTiming();
    }
    kitvane::bench::report_ratio(state, {"idle_stall_ms", idle}, {"copy_stall_ms", copying}, 1000);
}
BENCHMARK(BM_StallDuringCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_NotesKeystrokeDuringCopy(benchmark::State& state) {
    CopyWorld world;
    if (!world.reason.empty()) {
        state.SkipWithError(world.reason.c_str());
        return;
    }
    auto* notes = world.window->findChild<QPlainTextEdit*>(QStringLiteral("AINF"));
    (void)select_name(world.workspace.selection(Side::Disabled), QStringLiteral("big.pak"));
    world.workspace.pick(Side::Disabled);
    notes->setFocus();
    // Times one key from its press until the events it caused are handled, so work that the notes
    // box posts for later, such as a repaint, counts as well.
    const auto keystroke = [&] {
        const auto start = Clock::now();
        QTest::keyClick(notes, Qt::Key_A);
        QCoreApplication::processEvents();
        return Clock::now() - start;
    };
    constexpr int kKeys = 50;
    double copying = 0;
    double idle = 0;
    for (auto _ : state) {
        // The idle keys come before the activate, while no copy has been started.
        for (int i = 0; i < kKeys; ++i)
            idle += seconds(keystroke());
        if (!world.start_activate()) {
            state.SkipWithError("the activate did not start a job");
            return;
        }
        // Keys from a tenth of a second into the copy, while it runs.
        (void)longest_gap([] { return false; }, std::chrono::milliseconds(100));
        // Counts the keys typed while the job was still busy; the loop ends early if the copy
        // does.
        int typed = 0;
        for (; typed < kKeys && world.workspace.jobs().busy(); ++typed)
            copying += seconds(keystroke());
        // The sum is later divided by kKeys, so fewer keys would make each look too fast: 30 keys
        // divided by 50 would show three fifths of the true time.
        if (typed < kKeys) {
            state.SkipWithError("the copy ended before the keys were typed");
            return;
        }
        state.SetIterationTime(copying);
        state.PauseTiming();
        // The copy may still be running after the last key; put_back() waits for it first.
        world.put_back();
        state.ResumeTiming();
    }
    // Each iteration adds 50 keys to both sums, so dividing by kKeys leaves the time of one key
    // per iteration.
    kitvane::bench::report_ratio(state, {"idle_key_ms", idle / kKeys}, {"copy_key_ms", copying / kKeys}, 1000);
}
BENCHMARK(BM_NotesKeystrokeDuringCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// Moves a single file between two folders of 100,000 and back, so that the cost of the large
// folders shows and not that of the file. Both lie in one temporary folder, and no window is
// attached.
void BM_UndoActivateLargeFolders(benchmark::State& state) {
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kitvane-bench-undo-XXXXXX"));
    const QString disabled = dir.filePath(QStringLiteral("off"));
    const QString active = dir.filePath(QStringLiteral("maps"));
    QDir().mkpath(disabled);
    QDir().mkpath(active);
    // The prefixes differ so that no name occurs in both folders and the moved file meets no
    // namesake.
    make_files(disabled, kLargeFolder, QStringLiteral("off"));
    make_files(active, kLargeFolder, QStringLiteral("on"));
    make_files(disabled, 1, QStringLiteral("moved"));
    FixedClock clock{QDate(2026, 1, 1)};
    ProgramFiles files{ProgramFolder(dir.path()), clock};
    Settings settings;
    NoStarter starter;
    SystemFileSystem fs;
    Workspace workspace(settings, files, starter, fs);
    settings.set(SettingsField::Type1Folder, active);
    settings.set(SettingsField::DisabledPath, disabled);
    workspace.show_type(1);
    std::shared_ptr<Step> step;
    // Connected before the loop, as this is the only way the benchmark gets hold of the step that
    // it takes back.
    QObject::connect(&workspace, &Workspace::step_done, [&](const std::shared_ptr<Step>& done) { step = done; });

    double activate = 0;
    double undo = 0;
    for (auto _ : state) {
        (void)select_name(workspace.selection(Side::Disabled), QStringLiteral("moved0.pak"));
        const auto t0 = Clock::now();
        const Outcome moved = workspace.move(Side::Disabled);
        const auto t1 = Clock::now();
        // No events are processed between the two calls, so the step has to be reported during
        // move() itself. If none has come yet, an outcome of NothingSelected takes the place of a
        // call through a null pointer.
        const Outcome undone = step ? step->take_back() : Outcome::because(Outcome::Kind::NothingSelected);
        const auto t2 = Clock::now();
        if (!moved || !undone) {
            state.SkipWithError("the activate or its undo failed");
            return;
        }
        activate += seconds(t1 - t0);
        undo += seconds(t2 - t1);
        // Covers the activate and the undo together; selecting the file happens before t0 and is
        // left out.
        state.SetIterationTime(seconds(t2 - t0));
    }
    kitvane::bench::report_ratio(state, {"activate_ms", activate}, {"undo_ms", undo}, 1000);
}
// The undo puts moved0.pak back, which lets all 40 iterations start from the same folders without
// a pause for tidying up.
BENCHMARK(BM_UndoActivateLargeFolders)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
    // The worlds above create real widgets, which need a QApplication first, so the shared widget
    // runner is used here and not BENCHMARK_MAIN.
    return kitvane::bench::run_widget_benchmarks(argc, argv, kitvane::bench::Platform::Offscreen);
}
