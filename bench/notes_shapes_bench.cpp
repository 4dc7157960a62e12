// A click on an add-on in the real main window whose info file is as large as the pane shows
// whole (1 MiB), up to its notes painted in the box, and then one key typed at the end of them up
// to the box painted again, for notes of several shapes; each against the same click and key on
// an add-on of 1 KB of notes, measured in the same run (click_ratio, key_ratio). "click_ms" and
// "key_ms" are the means; "longest_click_ms" and "longest_key_ms" are checked against the bounds
// the window must keep, 100 ms for a click and 16 ms for a key ("within_bounds" is 1 when both
// hold).
#include "addons/workspace.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "records/record_writer.h"
#include "support/waits.h"
#include "settings/program_files.h"
#include "windows/dialogs.h"
#include "windows/main_window.h"
#include "windows/widgets/file_list_view.h"
#include "windows/widgets/notes_edit.h"
#include "widgets_main.h"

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

constexpr double kLongestClickMs = 100;
constexpr double kLongestKeyMs = 16;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

class NoStarter final : public ProgramStarter {
public:
    Status start(const QString&, const QStringList&, WindowStyle) override { return Status::success(); }
};

enum class Shape { OneLine, ShortLines, Words, Combining, RightToLeft };

// Notes of `shape` whose info file is just within the size shown whole.
QString notes_of(Shape shape) {
    QString unit;
    switch (shape) {
    case Shape::OneLine:
        unit = QStringLiteral("n");
        break;
    case Shape::ShortLines:
        unit = QStringLiteral("a short line\r\n");
        break;
    case Shape::Words:
        unit = QStringLiteral("word ");
        break;
    case Shape::Combining:
        unit = QStringLiteral("e\u0301\u0323");  // a letter under two accents: five bytes
        break;
    case Shape::RightToLeft:
        unit = QStringLiteral("\u05e9\u05dc\u05d5\u05dd ");  // Hebrew: nine bytes
        break;
    }
    const qsizetype unit_bytes = unit.toUtf8().size();
    return unit.repeated(int((kLongestWholeInfoFile - 64) / unit_bytes));
}

struct World {
    explicit World(const QString& notes) {
        QDir().mkpath(dir.filePath("active"));
        QDir().mkpath(dir.filePath("info"));
        for (const char* name : {"large.pak", "small.pak"})
            QFile(dir.filePath(QStringLiteral("active/") + QLatin1String(name))).open(QIODevice::WriteOnly);
        (void)write_records(dir.filePath("info/large.pak.ADF"), {{RecordValue::whole_number(50), RecordValue::text(notes)}});
        (void)write_records(dir.filePath("info/small.pak.ADF"),
                            {{RecordValue::whole_number(50), RecordValue::text(QString(1000, QLatin1Char('s')))}});
        window = std::make_unique<MainWindow>(settings, workspace, dialogs, starter, registry);
        settings.set(SettingsField::Type1Folder, dir.filePath("active"));
        window->info_folder_field()->setText(dir.filePath("info") + "/");
        window->apply_options();
        window->show();
        view = window->findChild<FileListView*>("A");
        box = window->findChild<NotesEdit*>("AINF");
        QCoreApplication::processEvents();
    }
    ~World() { workspace.info_pane().flush(); }

    // Clicks the add-on's row: the time until its notes are painted in the box.
    Clock::duration click(const QString& name) {
        const QRect row = view->visualRect(view->model()->index(workspace.active_list().row_of(name), 0));
        const auto start = Clock::now();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
        (void)kitvane::test::read_shown(workspace.info_pane());
        box->viewport()->repaint();
        return Clock::now() - start;
    }
    // Types a key at the end of the notes shown: the time until the box is painted again.
    Clock::duration key() {
        box->setFocus();
        box->moveCursor(QTextCursor::End);
        box->viewport()->repaint();
        const auto start = Clock::now();
        QTest::keyClick(box, Qt::Key_A);
        box->viewport()->repaint();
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
    NotesEdit* box = nullptr;
};

void BM_NotesShapes(benchmark::State& state) {
    const QString notes = notes_of(Shape(state.range(0)));
    World world(notes);
    Clock::duration small_click{}, small_key{}, click{}, key{}, longest_click{}, longest_key{};
    for (auto _ : state) {
        small_click += world.click(QStringLiteral("small.pak"));
        small_key += world.key();
        QCoreApplication::processEvents();
        const Clock::duration clicked = world.click(QStringLiteral("large.pak"));
        const Clock::duration typed = world.key();
        click += clicked;
        key += typed;
        longest_click = std::max(longest_click, clicked);
        longest_key = std::max(longest_key, typed);
        QCoreApplication::processEvents();
        world.workspace.info_pane().flush();
    }
    if (world.workspace.info_pane().cut_file_size() >= 0)
        state.SkipWithError("the notes were shown cut");
    const double n = double(state.iterations());
    state.counters["small_click_ms"] = ms(small_click) / n;
    state.counters["click_ms"] = ms(click) / n;
    state.counters["click_ratio"] = ms(click) / ms(small_click);
    state.counters["small_key_ms"] = ms(small_key) / n;
    state.counters["key_ms"] = ms(key) / n;
    state.counters["key_ratio"] = ms(key) / ms(small_key);
    state.counters["longest_click_ms"] = ms(longest_click);
    state.counters["longest_key_ms"] = ms(longest_key);
    state.counters["within_bounds"] = ms(longest_click) <= kLongestClickMs && ms(longest_key) <= kLongestKeyMs ? 1 : 0;
}
BENCHMARK(BM_NotesShapes)
    ->ArgName("shape")  // 0 one line, 1 short lines, 2 words on one line, 3 combining accents, 4 right to left
    ->DenseRange(0, 4)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return kitvane::bench::run_widget_benchmarks(argc, argv, kitvane::bench::Platform::OffscreenUnlessSet);
}
