// Activating a large add-on against a small one on the same file system: the move that
// activate() makes between reading the selection and refreshing the two lists. Both sizes are
// moved in every iteration, so that the machine's noise falls on both alike.
#include "addons/move_file.h"
#include "ratio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr long long kSmall = 1024;
constexpr long long kLarge = 1024LL * 1024 * 1024;

// Makes a file of `size` bytes whose blocks are really allocated.
void make_file(const QString& path, long long size) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot make " + path.toStdString());
    if (::posix_fallocate(fd, 0, off_t(size)) != 0) {
        static const char block[1 << 16] = {};
        for (long long left = size; left > 0;) {
            const ssize_t n = ::write(fd, block, std::size_t(std::min<long long>(left, sizeof block)));
            if (n <= 0)
                break;
            left -= n;
        }
    }
    ::close(fd);
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_ActivateLargeAgainstSmall(benchmark::State& state) {
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kitvane-bench-activate-XXXXXX"));
    const QString disabled = dir.filePath(QStringLiteral("disabled"));
    const QString active = dir.filePath(QStringLiteral("active"));
    QDir().mkpath(disabled);
    QDir().mkpath(active);
    make_file(disabled + QStringLiteral("/small.pak"), kSmall);
    make_file(disabled + QStringLiteral("/large.pak"), kLarge);

    kitvane::SystemFileSystem fs;
    double small = 0;
    double large = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const auto moved_small = kitvane::move_file(disabled + "/small.pak", active + "/small.pak", fs);
        const auto t1 = Clock::now();
        const auto moved_large = kitvane::move_file(disabled + "/large.pak", active + "/large.pak", fs);
        const auto t2 = Clock::now();
        if (!moved_small.status || !moved_large.status) {
            state.SkipWithError("a move failed");
            break;
        }
        state.PauseTiming();
        (void)kitvane::move_file(active + "/small.pak", disabled + "/small.pak", fs);
        (void)kitvane::move_file(active + "/large.pak", disabled + "/large.pak", fs);
        state.ResumeTiming();
        small += seconds(t1 - t0);
        large += seconds(t2 - t1);
        state.SetIterationTime(seconds(t2 - t1));
    }
    kitvane::bench::report_ratio(state, {"small_us", small}, {"large_us", large}, 1e6);
}
BENCHMARK(BM_ActivateLargeAgainstSmall)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2);

}  // namespace
