// A click on an add-on in the real main window while the save of the notes just typed still
// takes 200 ms on the disk (a USB stick, say, played by a writer that waits before it writes),
// against the same click with nothing to save. Each time runs from the click to the clicked
// add-on's notes shown; "click_return_ms" is how long the click itself held the window's
// thread while the save was pending.
#include "addons/workspace.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "ratio.h"
#include "records/record_writer.h"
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
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace kitvane;
using Clock = std::chrono::steady_clock;

constexpr auto kSlowSave = std::chrono::milliseconds(200);

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

class NoStarter final : public ProgramStarter {
public:
    Status start(const QString&, const QStringList&, WindowStyle) override { return Status::success(); }
};

// Two add-ons with notes of a few lines each, and the main window showing the first.
struct World {
    World()
        : workspace(settings, files, starter, fs, [this](const QString& path, const std::vector<RecordValue>& record) {
              if (slow)
                  std::this_thread::sleep_for(kSlowSave);
              RecordWriter writer;
              if (Status opened = writer.open(path); !opened)
                  return opened;
              (void)writer.write(record);
              return writer.close();
          }) {
        QDir().mkpath(dir.filePath("active"));
        QDir().mkpath(dir.filePath("info"));
        for (const char* name : {"a.pak", "b.pak"}) {
            QFile(dir.filePath(QStringLiteral("active/") + QLatin1String(name))).open(QIODevice::WriteOnly);
            (void)write_records(dir.filePath(QStringLiteral("info/") + QLatin1String(name) + ".ADF"),
                                {{RecordValue::whole_number(50), RecordValue::text(QString(400, QLatin1Char('n')))}});
        }
        window = std::make_unique<MainWindow>(settings, workspace, dialogs, starter, registry);
        settings.set(SettingsField::Type1Folder, dir.filePath("active"));
        window->info_folder_field()->setText(dir.filePath("info") + "/");
        window->apply_options();
        window->show();
        view = window->findChild<FileListView*>("A");
        box = window->findChild<QPlainTextEdit*>("AINF");
        click("a.pak");
        (void)kitvane::test::read_shown(workspace.info_pane());
        QCoreApplication::processEvents();
    }
    ~World() { workspace.info_pane().flush(); }

    void click(const QString& name) {
        const QRect row = view->visualRect(view->model()->index(workspace.active_list().row_of(name), 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
    }
    // Types a key into the notes shown, whose save then goes out.
    void type() {
        box->moveCursor(QTextCursor::End);
        QTest::keyClick(box, Qt::Key_X);
    }

    QTemporaryDir dir;
    FixedClock clock{QDate(2026, 1, 1)};
    ProgramFiles files{ProgramFolder(dir.path()), clock};
    Settings settings;
    QtDialogs dialogs;
    NoStarter starter;
    MemoryRegistry registry;
    SystemFileSystem fs;
    std::atomic<bool> slow{false};
    Workspace workspace;
    std::unique_ptr<MainWindow> window;
    FileListView* view = nullptr;
    QPlainTextEdit* box = nullptr;
};

void BM_ClickWhileSaving(benchmark::State& state) {
    World world;
    Clock::duration idle{}, saving{}, returned{};
    bool on_a = true;
    const auto other = [&] { return (on_a = !on_a) ? QStringLiteral("a.pak") : QStringLiteral("b.pak"); };
    for (auto _ : state) {
        // Idle: the key's save is on the disk before the click.
        world.slow = false;
        world.type();
        world.workspace.info_pane().flush();
        auto start = Clock::now();
        world.click(other());
        (void)kitvane::test::read_shown(world.workspace.info_pane());
        idle += Clock::now() - start;

        // Saving: the key's save has just gone out, and takes 200 ms.
        world.slow = true;
        world.type();
        start = Clock::now();
        world.click(other());
        returned += Clock::now() - start;
        (void)kitvane::test::read_shown(world.workspace.info_pane());
        saving += Clock::now() - start;
        world.workspace.info_pane().flush();
        QCoreApplication::processEvents();  // the saves report, as the event loop would
    }
    bench::report_ratio(state, {"idle_click_ms", seconds(idle)}, {"saving_click_ms", seconds(saving)}, 1000);
    state.counters["click_return_ms"] = 1000 * seconds(returned) / double(state.iterations());
}
BENCHMARK(BM_ClickWhileSaving)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return kitvane::bench::run_widget_benchmarks(argc, argv, kitvane::bench::Platform::Offscreen);
}
