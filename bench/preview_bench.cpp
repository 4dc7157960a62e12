// The Preview window on an add-on with a 4 MB .jpg beside it, in the real main window: from the
// click on the add-on's name to its picture shown in the Preview window.
//
// - "ratio": that click against decoding the same .jpg with QImageReader alone, whole
//   ("decode_ms"); "scaled_ratio" against QImageReader alone decoding it at the size the window
//   shows it ("scaled_decode_ms"), the least any preview could take. "plain_click_ms" is a click
//   on an add-on without a picture up to "No preview": what the click costs besides the picture.
// - "stall_ratio": the longest gap between two ticks of a 5 ms timer on the window's thread from
//   just before the click to the picture shown ("click_stall_ms"), against the longest gap while
//   idle for as long ("idle_stall_ms").
//
// Each click comes after one on an add-on without a picture, so that every click shows anew.
#include "addons/workspace.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "ratio.h"
#include "settings/program_files.h"
#include "windows/dialogs.h"
#include "windows/main_window.h"
#include "windows/preview_window.h"
#include "windows/widgets/file_list_view.h"
#include "widgets_main.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

using namespace kitvane;
using Clock = std::chrono::steady_clock;

constexpr qint64 kPictureBytes = qint64(4) << 20;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

class NoStarter final : public ProgramStarter {
public:
    Status start(const QString&, const QStringList&, WindowStyle) override { return Status::success(); }
};

// A photograph-like picture of at least `bytes` as a .jpg: gradients and shapes under fine
// noise, which JPEG keeps as a camera's grain. Grows until the file is large enough.
bool make_jpg(const QString& path, qint64 bytes) {
    QRandomGenerator random(7);
    for (int width = 3000; width <= 8000; width += 500) {
        const int height = width * 3 / 4;
        QImage image(width, height, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient sky(0, 0, width, height);
        sky.setColorAt(0, QColor(40, 90, 200));
        sky.setColorAt(1, QColor(240, 180, 60));
        painter.fillRect(image.rect(), sky);
        painter.setBrush(QColor(30, 140, 60));
        painter.drawEllipse(QPoint(width / 3, height / 2), width / 5, height / 4);
        painter.end();
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const int grain = int(random.bounded(48)) - 24;
                const QRgb p = line[x];
                line[x] = qRgb(std::clamp(qRed(p) + grain, 0, 255), std::clamp(qGreen(p) + grain, 0, 255),
                               std::clamp(qBlue(p) + grain, 0, 255));
            }
        }
        if (!image.save(path, "JPG", 92))
            return false;
        if (QFileInfo(path).size() >= bytes)
            return true;
    }
    return false;
}

// The longest gap between two ticks of a 5 ms timer on this thread, from start() on.
class StallProbe {
public:
    StallProbe() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }
    void start() {
        longest_ = {};
        last_ = Clock::now();
        timer_.start();
    }
    Clock::duration stop() {
        tick();
        timer_.stop();
        return longest_;
    }
    // Runs the event loop for `span`.
    static void run_for(Clock::duration span) {
        const auto end = Clock::now() + span;
        run_until([&] { return Clock::now() >= end; });
    }
    // Runs the event loop until `done`, sleeping while there is nothing to do as the program's
    // own loop does (processEvents with a time limit would spin, and take a core from the
    // threads measured); a 5 ms timer wakes it at the latest.
    template <class Done>
    static void run_until(Done done) {
        QTimer wake;
        wake.start(5);
        while (!done())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

private:
    void tick() {
        const auto now = Clock::now();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }
    QTimer timer_;
    Clock::time_point last_;
    Clock::duration longest_{};
};

struct World {
    World() {
        QDir().mkpath(dir.filePath("maps"));
        QDir().mkpath(dir.filePath("info"));
        for (const char* name : {"photo.pak", "plain.pak"})
            QFile(dir.filePath(QStringLiteral("maps/") + QLatin1String(name))).open(QIODevice::WriteOnly);
        picture = dir.filePath("maps/photo.jpg");
        if (!make_jpg(picture, kPictureBytes)) {
            reason = "could not make a 4 MB .jpg";
            return;
        }
        window = std::make_unique<MainWindow>(settings, workspace, dialogs, starter, registry);
        settings.set(SettingsField::Type1Folder, dir.filePath("maps"));
        window->info_folder_field()->setText(dir.filePath("info") + "/");
        window->apply_options();
        window->show();
        view = window->findChild<FileListView*>("A");
        if (auto* item = window->findChild<QAction*>("PREVIEWITEM"))
            item->trigger();  // View > Preview
        preview = window->findChild<PreviewWindow*>("PREVIEW");
        QCoreApplication::processEvents();
        if (!view || !preview)
            reason = "no active list or no Preview window";
    }
    ~World() { workspace.info_pane().flush(); }

    void click(const QString& name) {
        const QRect row = view->visualRect(view->model()->index(workspace.active_list().row_of(name), 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
    }
    // Runs the event loop until the Preview window shows what it was last asked for.
    void wait_shown() {
        const auto give_up = Clock::now() + std::chrono::seconds(30);
        StallProbe::run_until([&] { return !preview->loading() || Clock::now() >= give_up; });
    }

    std::string reason;
    QTemporaryDir dir;
    QString picture;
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
    PreviewWindow* preview = nullptr;
};

void BM_PreviewOfLargeJpg(benchmark::State& state) {
    World world;
    if (!world.reason.empty()) {
        state.SkipWithError(world.reason.c_str());
        return;
    }
    StallProbe probe;
    double decode = 0, scaled_decode = 0, plain_click = 0, click = 0, click_stall = 0, idle_stall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto plain_clicked = Clock::now();
        world.click(QStringLiteral("plain.pak"));
        world.wait_shown();
        plain_click += seconds(Clock::now() - plain_clicked);
        if (world.preview->shown() != PreviewWindow::tr("No preview")) {
            state.SkipWithError("an add-on without a picture shows one");
            return;
        }
        state.ResumeTiming();

        // The click, the window's thread watched from a moment before it.
        probe.start();
        StallProbe::run_for(std::chrono::milliseconds(20));
        const auto clicked = Clock::now();
        world.click(QStringLiteral("photo.pak"));
        world.wait_shown();
        const auto took = Clock::now() - clicked;
        const auto stall = probe.stop();
        if (world.preview->shown() == PreviewWindow::tr("No preview")) {
            state.SkipWithError("the picture was not shown");
            return;
        }
        // The same picture read by QImageReader alone, whole and at the size shown.
        const QSize shown_size = world.preview->findChild<QLabel*>()->size();
        const auto t0 = Clock::now();
        const QImage whole = QImageReader(world.picture).read();
        const auto t1 = Clock::now();
        QImageReader scaled_reader(world.picture);
        scaled_reader.setScaledSize(scaled_reader.size().scaled(shown_size, Qt::KeepAspectRatio));
        const QImage scaled = scaled_reader.read();
        const auto t2 = Clock::now();
        if (whole.isNull() || scaled.isNull()) {
            state.SkipWithError("QImageReader could not read the picture");
            return;
        }
        // The window's thread idle for as long as the click took.
        probe.start();
        StallProbe::run_for(std::chrono::milliseconds(20) + took);
        idle_stall += seconds(probe.stop());

        click += seconds(took);
        click_stall += seconds(stall);
        decode += seconds(t1 - t0);
        scaled_decode += seconds(t2 - t1);
        state.SetIterationTime(seconds(took));
    }
    bench::report_ratio(state, {"decode_ms", decode}, {"click_ms", click}, 1000);
    const double n = double(state.iterations());
    state.counters["scaled_decode_ms"] = 1000 * scaled_decode / n;
    state.counters["scaled_ratio"] = scaled_decode > 0 ? click / scaled_decode : 0;
    state.counters["plain_click_ms"] = 1000 * plain_click / n;
    state.counters["click_stall_ms"] = 1000 * click_stall / n;
    state.counters["idle_stall_ms"] = 1000 * idle_stall / n;
    state.counters["stall_ratio"] = idle_stall > 0 ? click_stall / idle_stall : 0;
    state.counters["jpg_MB"] = double(QFileInfo(world.picture).size()) / (1 << 20);
}
BENCHMARK(BM_PreviewOfLargeJpg)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    return kitvane::bench::run_widget_benchmarks(argc, argv, kitvane::bench::Platform::OffscreenUnlessSet);
}
