// A click on an add-on in the real main window whose info file holds 100 MB of notes, against a
// click on one whose info file holds 1 KB, each from the other add-on shown before it, up to the
// clicked add-on's notes shown (the file is read away from the window's thread, which answers
// meanwhile): "longest_click_ms" is the longest of the large file's clicks.
#include "addons/workspace.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "ratio.h"
#include "settings/program_files.h"
#include "windows/dialogs.h"
#include "windows/main_window.h"
#include "windows/widgets/file_list_view.h"
#include "widgets_main.h"
#include "support/waits.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

using namespace kitvane;
using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

class NoStarter final : public ProgramStarter {
public:
    Status start(const QString&, const QStringList&, WindowStyle) override { return Status::success(); }
};

void write_info(const QString& path, qint64 notes_bytes) {
    QFile file(path);
    (void)file.open(QIODevice::WriteOnly);
    (void)file.write("50,\"");
    const QByteArray line = QByteArray(78, 'n') + "\r\n";
    for (qint64 written = 0; written < notes_bytes; written += line.size())
        (void)file.write(line);
    (void)file.write("\"\r\n");
}

struct World {
    World() {
        QDir().mkpath(dir.filePath("active"));
        QDir().mkpath(dir.filePath("info"));
        for (const char* name : {"huge.pak", "small.pak"})
            QFile(dir.filePath(QStringLiteral("active/") + QLatin1String(name))).open(QIODevice::WriteOnly);
        write_info(dir.filePath("info/huge.pak.ADF"), qint64(100) << 20);
        write_info(dir.filePath("info/small.pak.ADF"), 1 << 10);
        window = std::make_unique<MainWindow>(settings, workspace, dialogs, starter, registry);
        settings.set(SettingsField::Type1Folder, dir.filePath("active"));
        window->info_folder_field()->setText(dir.filePath("info") + "/");
        window->apply_options();
        window->show();
        view = window->findChild<FileListView*>("A");
        QCoreApplication::processEvents();
    }
    ~World() { workspace.info_pane().flush(); }

    // Clicks the add-on's row and returns how long it took to show its notes.
    Clock::duration click(const QString& name) {
        const QRect row = view->visualRect(view->model()->index(workspace.active_list().row_of(name), 0));
        const auto start = Clock::now();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
        (void)kitvane::test::read_shown(workspace.info_pane());
        return Clock::now() - start;
    }

    QTemporaryDir dir;
    FixedClock clock{QDate(2026, 1, 1)};
    ProgramFiles files{ProgramFolder(dir.path()), clock};
    Settings settings;
    QtDialogs dialogs;
    NoStarter starter;
    MemoryRegistry registry;
    SystemFileSystem fs;
    Workspace workspace{settings, files, starter, fs};
    std::unique_ptr<MainWindow> window;
    FileListView* view = nullptr;
};

void BM_ClickOnHugeNotes(benchmark::State& state) {
    World world;
    Clock::duration small{}, huge{}, longest{};
    for (auto _ : state) {
        small += world.click(QStringLiteral("small.pak"));
        QCoreApplication::processEvents();
        const Clock::duration took = world.click(QStringLiteral("huge.pak"));
        huge += took;
        longest = std::max(longest, took);
        QCoreApplication::processEvents();
    }
    if (world.workspace.info_pane().cut_file_size() < 0)
        state.SkipWithError("the huge notes were shown whole");
    bench::report_ratio(state, {"small_click_ms", seconds(small)}, {"huge_click_ms", seconds(huge)}, 1000);
    state.counters["longest_click_ms"] = 1000 * seconds(longest);
}
BENCHMARK(BM_ClickOnHugeNotes)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return kitvane::bench::run_widget_benchmarks(argc, argv, kitvane::bench::Platform::OffscreenUnlessSet);
}
