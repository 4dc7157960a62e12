// What clearing stale temporary files costs, and the start-up with a huge KVSET.KVD:
// - the clearing of a folder of 100,000 files against a bare readdir of it (it is done by every
//   listing, and once a run for a folder that is only read and saved into);
// - reading an info file in a folder of 100,000 files against reading it in a folder of one,
//   both after the first read of the run: no later read reads the folder again;
// - the start-up (Workspace::start_up) with a 50 MB info folder text in KVSET.KVD against
//   reading the bytes of that file, and the same where KVSET.KVD lacks its line end and is
//   written back whole.
// Both sides of each ratio are measured in every iteration, so that the machine's noise falls on
// both alike.
#include "addons/workspace.h"
#include "platform/program_starter.h"
#include "platform/temporary_files.h"
#include "records/record_reader.h"
#include "records/record_writer.h"
#include "ratio.h"
#include "settings/profile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFiles = 100'000;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void make_empty_file(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot make " + path.toStdString());
    ::close(fd);
}

// An info folder of kFiles info files, one of them map.pak.ADF, made once for the whole run.
QString large_info_folder() {
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kitvane-bench-stale-XXXXXX"));
    static const bool made = [] {
        const QByteArray folder = QFile::encodeName(dir.path());
        for (int i = 1; i < kFiles; ++i)
            make_empty_file(folder + "/addon" + QByteArray::number(i) + ".pak.ADF");
        using kitvane::RecordValue;
        return bool(kitvane::write_records(dir.path() + "/map.pak.ADF",
                                           {{RecordValue::whole_number(73), RecordValue::text("notes")}}));
    }();
    (void)made;
    return dir.path();
}

int bare_readdir(const QByteArray& folder) {
    int names = 0;
    DIR* dir = ::opendir(folder.constData());
    while (const dirent* entry = dir ? ::readdir(dir) : nullptr)
        names += entry->d_name[0] == '.' ? 0 : 1;
    if (dir)
        ::closedir(dir);
    return names;
}

void BM_ClearingALargeFolder(benchmark::State& state) {
    const QByteArray folder = QFile::encodeName(large_info_folder());
    double baseline = 0;
    double measured = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(bare_readdir(folder));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(kitvane::remove_stale_temporaries(folder));
        const auto t2 = Clock::now();
        baseline += seconds(t1 - t0);
        measured += seconds(t2 - t1);
        state.SetIterationTime(seconds(t2 - t1));
    }
    kitvane::bench::report_ratio(state, {"readdir_ms", baseline}, {"clearing_ms", measured}, 1000);
}
BENCHMARK(BM_ClearingALargeFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_InfoReadInALargeFolder(benchmark::State& state) {
    const QString large = large_info_folder() + "/map.pak.ADF";
    QTemporaryDir small_dir(QDir::tempPath() + QStringLiteral("/kitvane-bench-small-XXXXXX"));
    const QString small = small_dir.path() + "/map.pak.ADF";
    QFile::copy(large, small);
    // The first reads of the run, which clear the two folders.
    (void)kitvane::read_record_file_checked(large, 2);
    (void)kitvane::read_record_file_checked(small, 2);
    double baseline = 0;
    double measured = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(kitvane::read_record_file_checked(small, 2));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(kitvane::read_record_file_checked(large, 2));
        const auto t2 = Clock::now();
        baseline += seconds(t1 - t0);
        measured += seconds(t2 - t1);
        state.SetIterationTime(seconds(t2 - t1));
    }
    kitvane::bench::report_ratio(state, {"one_file_folder_us", baseline}, {"large_folder_us", measured}, 1e6);
}
BENCHMARK(BM_InfoReadInALargeFolder)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2);

class NoStarter : public kitvane::ProgramStarter {
public:
    kitvane::Status start(const QString&, const QStringList&, kitvane::WindowStyle) override {
        return kitvane::Status::success();
    }
};

// A normal start whose KVSET.KVD holds an info folder text of 50 MB, with or without its line
// end (range(0) 1: without, so that the start-up writes it back).
void BM_StartUpWithA50MegabyteInfoFolder(benchmark::State& state) {
    const bool unended = state.range(0) == 1;
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kitvane-bench-startup-XXXXXX"));
    const QString folder = dir.path();
    kitvane::FixedClock clock(QDate(2026, 12, 14));
    kitvane::ProgramFiles files(kitvane::ProgramFolder(folder), clock);
    kitvane::Settings saved;
    (void)kitvane::write_profile(saved, folder + "/last.KVF");
    (void)files.write_last_profile(folder + "/last.KVF");
    const QByteArray stored = '"' + QFile::encodeName(folder) + '/' + QByteArray(50 << 20, 'a') + "/\"" +
                              (unended ? "" : "\r\n");
    const QString kvset = files.info_folder_file();
    double baseline = 0;
    double measured = 0;
    for (auto _ : state) {
        {
            QFile out(kvset);
            if (!out.open(QIODevice::WriteOnly) || out.write(stored) != stored.size())
                state.SkipWithError("cannot write KVSET.KVD");
        }
        const auto t0 = Clock::now();
        {
            QFile in(kvset);
            (void)in.open(QIODevice::ReadOnly);
            benchmark::DoNotOptimize(in.readAll());
        }
        const auto t1 = Clock::now();
        {
            kitvane::Settings settings;
            NoStarter starter;
            kitvane::SystemFileSystem fs;
            kitvane::Workspace workspace(settings, files, starter, fs);
            benchmark::DoNotOptimize(workspace.start_up());
            if (workspace.info_folder().size() < (50 << 20))
                state.SkipWithError("the info folder text was not read");
        }
        const auto t2 = Clock::now();
        baseline += seconds(t1 - t0);
        measured += seconds(t2 - t1);
        state.SetIterationTime(seconds(t2 - t1));
    }
    kitvane::bench::report_ratio(state, {"read_bytes_ms", baseline}, {"start_up_ms", measured}, 1000);
}
BENCHMARK(BM_StartUpWithA50MegabyteInfoFolder)
    ->ArgName("unended")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
