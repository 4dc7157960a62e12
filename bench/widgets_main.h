#pragma once

#include <QApplication>
#include <QByteArray>

#include <benchmark/benchmark.h>

namespace kitvane::bench {

// Where windows are shown: always off any screen, or off screen unless QT_QPA_PLATFORM names
// another platform (to watch a benchmark's window, say).
enum class Platform { Offscreen, OffscreenUnlessSet };

// The main of a benchmark that shows widgets: a QApplication around Google Benchmark's run.
inline int run_widget_benchmarks(int argc, char** argv, Platform platform) {
    if (platform == Platform::Offscreen || qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace kitvane::bench
