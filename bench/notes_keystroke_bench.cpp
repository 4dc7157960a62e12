// One key typed into the notes of the real main window, from the key event to the return of
// its handlers, against the same key typed into a bare notes box holding the same text (the
// baseline). The notes are small or 1 MB; the info files lie on this disk, or on a disk that
// takes 100 ms for each file written (a USB stick, say), played by a writer that waits before it
// writes. "write_ms" is what writing the info file once takes here: every key cost at least
// that when the window saved as the user typed.
#include "addons/workspace.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "records/record_writer.h"
#include "ratio.h"
#include "settings/program_files.h"
#include "windows/dialogs.h"
#include "windows/main_window.h"
#include "widgets_main.h"
#include "support/waits.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

using namespace kitvane;
using Clock = std::chrono::steady_clock;

constexpr auto kSlowDiskDelay = std::chrono::milliseconds(100);

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

class NoStarter final : public ProgramStarter {
public:
    Status start(const QString&, const QStringList&, WindowStyle) override { return Status::success(); }
};

// A program folder with one add-on, its info file holding `notes`, and the main window
// showing it.
struct World {
    explicit World(const QString& notes, bool slow_disk)
        : workspace(settings, files, starter, fs, [slow_disk](const QString& path, const std::vector<RecordValue>& record) {
              if (slow_disk)
                  std::this_thread::sleep_for(kSlowDiskDelay);
              RecordWriter writer;
              if (Status opened = writer.open(path); !opened)
                  return opened;
              (void)writer.write(record);
              return writer.close();
          }) {
        QDir().mkpath(dir.filePath("active"));
        QDir().mkpath(dir.filePath("info"));
        QFile(dir.filePath("active/a.pak")).open(QIODevice::WriteOnly);
        (void)write_records(dir.filePath("info/a.pak.ADF"), {{RecordValue::whole_number(50), RecordValue::text(notes)}});
        window = std::make_unique<MainWindow>(settings, workspace, dialogs, starter, registry);
        settings.set(SettingsField::Type1Folder, dir.filePath("active"));
        window->info_folder_field()->setText(dir.filePath("info") + "/");
        window->apply_options();
        kitvane::select_name(workspace.selection(kitvane::Side::Active), "a.pak");
        workspace.pick(kitvane::Side::Active);
        (void)kitvane::test::read_shown(workspace.info_pane());
        workspace.info_pane().flush();
        box = window->findChild<QPlainTextEdit*>("AINF");
        box->moveCursor(QTextCursor::End);
    }
    ~World() { workspace.info_pane().flush(); }

    QTemporaryDir dir;
    FixedClock clock{QDate(2026, 1, 1)};
    ProgramFiles files{ProgramFolder(dir.path()), clock};
    Settings settings;
    QtDialogs dialogs;
    NoStarter starter;
    MemoryRegistry registry;
    SystemFileSystem fs;
    Workspace workspace;
    std::unique_ptr<MainWindow> window;
    QPlainTextEdit* box = nullptr;
};

void BM_NotesKeystroke(benchmark::State& state) {
    // Large notes are lines of 80 characters, line end included, as people write them.
    QString notes = QStringLiteral("NO INFO");
    if (state.range(0) > 0) {
        const QString line = QString(78, QLatin1Char('n')) + QStringLiteral("\r\n");
        notes = line.repeated(int(state.range(0) / line.size()));
    }
    const bool slow_disk = state.range(1) != 0;
    World world(notes, slow_disk);
    QPlainTextEdit bare;
    bare.setPlainText(notes);
    bare.moveCursor(QTextCursor::End);

    Clock::duration baseline{}, measured{};
    for (auto _ : state) {
        auto start = Clock::now();
        QTest::keyClick(&bare, Qt::Key_A);
        baseline += Clock::now() - start;
        start = Clock::now();
        QTest::keyClick(world.box, Qt::Key_A);
        measured += Clock::now() - start;
        QCoreApplication::processEvents();  // the save reports, as the event loop would
    }
    world.workspace.info_pane().flush();
    // One write of the info file, as each key made it before the saves left the window's thread.
    const QString path = world.dir.filePath("info/a.pak.ADF");
    const auto start = Clock::now();
    (void)write_records(path, {{RecordValue::whole_number(50), RecordValue::text(world.workspace.info_pane().notes())}});
    if (slow_disk)
        std::this_thread::sleep_for(kSlowDiskDelay);
    const double write = seconds(Clock::now() - start);
    bench::report_ratio(state, {"editor_ms", seconds(baseline)}, {"keystroke_ms", seconds(measured)}, 1000);
    state.counters["write_ms"] = 1000 * write;
}
BENCHMARK(BM_NotesKeystroke)
    ->ArgNames({"notes_bytes", "slow_disk"})
    ->Args({0, 0})
    ->Args({1 << 20, 0})
    ->Args({0, 1})
    ->Args({1 << 20, 1})
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return kitvane::bench::run_widget_benchmarks(argc, argv, kitvane::bench::Platform::OffscreenUnlessSet);
}
