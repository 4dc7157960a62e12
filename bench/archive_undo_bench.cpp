// The undo of an install from an archive of 100,000 entries, as the Edit menu's Undo takes it
// back (one step, its files into the trash):
//
// - BM_UndoLargeArchiveInstallStall: the longest gap between two ticks of a 5 ms timer on the
//   window's thread from the undo's start until its files are in the trash and the list shows
//   it, against the longest gap of an idle event loop run for as long ("ratio").
#include "addons/workspace.h"
#include "longest_gap.h"
#include "platform/clock.h"
#include "ratio.h"
#include "settings/program_files.h"
#include "support/waits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace kitvane;
using Clock = std::chrono::steady_clock;
using kitvane::bench::longest_gap;

// The entries of the archive: 100,000, or as many as KITVANE_BENCH_ENTRIES says (a shorter run).
const int kEntries = [] {
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("KITVANE_BENCH_ENTRIES", &ok);
    return ok && asked > 0 ? asked : 100'000;
}();

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

class NoStarter final : public ProgramStarter {
public:
    Status start(const QString&, const QStringList&, WindowStyle) override { return Status::success(); }
};

QString entry_name(int i) { return QStringLiteral("m%1.pak").arg(i, 6, 10, QLatin1Char('0')); }

bool write_zip(const QString& path) {
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    bool ok = archive_write_open_filename(a, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    for (int i = 0; ok && i < kEntries; ++i) {
        const QByteArray name = entry_name(i).toUtf8();
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, name.constData());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, name.size());
        ok = archive_write_header(a, e) == ARCHIVE_OK && archive_write_data(a, name.constData(), size_t(name.size())) == name.size();
        archive_entry_free(e);
    }
    ok = archive_write_close(a) == ARCHIVE_OK && ok;
    archive_write_free(a);
    return ok;
}

// A workspace whose type folder got the 100,000 files of one archive, as one step; the trash in
// a home of its own.
struct InstalledWorld {
    InstalledWorld() : dir(QDir::currentPath() + QStringLiteral("/archive_undo_bench-XXXXXX")) {
        qputenv("HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("home/.local/share"))));
        active = dir.filePath(QStringLiteral("maps"));
        QDir().mkpath(active);
        QDir().mkpath(dir.filePath(QStringLiteral("off")));
        QDir().mkpath(dir.filePath(QStringLiteral("home/.local/share")));
        archive = dir.filePath(QStringLiteral("pack.zip"));
        if (!write_zip(archive)) {
            reason = "the archive could not be written";
            return;
        }
        settings.set(SettingsField::Type1Folder, active);
        settings.set(SettingsField::DisabledPath, dir.filePath(QStringLiteral("off")));
        workspace.show_type(1);
        QObject::connect(&workspace, &Workspace::step_done, [this](const std::shared_ptr<Step>& done) { step = done; });
    }

    // Installs every entry; false where the install or its step did not come.
    bool install() {
        step.reset();
        QStringList names;
        names.reserve(kEntries);
        for (int i = 0; i < kEntries; ++i)
            names.push_back(entry_name(i));
        (void)workspace.install_archive(archive, names, active);
        return kitvane::test::jobs_done(workspace.jobs(), std::chrono::minutes(5)) && step != nullptr &&
               step->done_count() == kEntries;
    }

    std::string reason;
    QTemporaryDir dir;
    QString active, archive;
    FixedClock clock{QDate(2026, 1, 1)};
    ProgramFiles files{ProgramFolder(dir.path()), clock};
    Settings settings;
    NoStarter starter;
    SystemFileSystem fs;
    Workspace workspace{settings, files, starter, fs};
    std::shared_ptr<Step> step;
};

void BM_UndoLargeArchiveInstallStall(benchmark::State& state) {
    InstalledWorld world;
    if (!world.reason.empty()) {
        state.SkipWithError(world.reason.c_str());
        return;
    }
    double undoing = 0;
    double idle = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!world.install()) {
            state.SkipWithError("the install did not finish");
            return;
        }
        state.ResumeTiming();
        const auto started = Clock::now();
        bool over = false;
        const auto during = longest_gap(
            [&] {
                if (!over) {
                    over = true;  // the first tick of the loop takes the step back, as Ctrl+Z would
                    const Outcome back = world.step->take_back();
                    if (back.kind != Outcome::Kind::Started)
                        return true;
                }
                return !world.workspace.jobs().busy() && world.workspace.list(Side::Active).names().isEmpty();
            },
            std::chrono::minutes(5));
        const auto took = Clock::now() - started;
        const auto quiet = longest_gap([] { return false; }, took);
        undoing += seconds(during);
        idle += seconds(quiet);
        state.SetIterationTime(seconds(took));
        if (world.step->done_count() != 0) {
            state.SkipWithError("the undo did not take every file back");
            return;
        }
    }
    kitvane::bench::report_ratio(state, {"idle_gap_ms", idle}, {"undo_gap_ms", undoing}, 1000);
}
BENCHMARK(BM_UndoLargeArchiveInstallStall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
