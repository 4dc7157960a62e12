// Installing from an archive against copying: the single add-on file of a 200 MB .zip
// installed into a folder (unpacked beside its place, then renamed in) against a copy of a
// 200 MB file into that folder with the program's own copy ("ratio").
#include "addons/archive_install.h"
#include "platform/file_system.h"
#include "ratio.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace kitvane;
using Clock = std::chrono::steady_clock;

constexpr qint64 kSize = 200 * 1000 * 1000;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Bytes that do not compress, as a downloaded add-on's mostly do not.
QByteArray addon_bytes() {
    // Left unset because the fill below covers it all: 200,000,000 bytes are exactly 50,000,000
    // words. A size that is no multiple of four would keep up to three unset bytes at its end.
    QByteArray bytes(kSize, Qt::Uninitialized);
    // The fixed seed gives the same bytes on every run, so runs can be compared.
    QRandomGenerator random(42);
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return bytes;
}

bool write_zip(const QString& path, const QByteArray& bytes) {
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    bool ok = archive_write_open_filename(a, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, "big.pak");
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0644);
    archive_entry_set_size(e, bytes.size());
    // The entry's size has to be set before its header goes out, and the header has to come before
    // the data. A short write counts as a failure, too.
    ok = ok && archive_write_header(a, e) == ARCHIVE_OK &&
         archive_write_data(a, bytes.constData(), size_t(bytes.size())) == bytes.size();
    archive_entry_free(e);
    // The close stands left of && so that it runs even after a failure. It also writes the zip's
    // closing directory, so the archive is complete only if it succeeds.
    ok = archive_write_close(a) == ARCHIVE_OK && ok;
    archive_write_free(a);
    return ok;
}

void BM_InstallFromZipVsCopy(benchmark::State& state) {
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/archive_bench-XXXXXX"));
    const QString plain = dir.filePath(QStringLiteral("big.pak"));
    const QString zip = dir.filePath(QStringLiteral("pack.zip"));
    const QString folder = dir.filePath(QStringLiteral("maps"));
    QDir().mkpath(folder);
    {
        // The block frees the 200 MB buffer before the timed loop, and the QFile's destructor
        // flushes and closes big.pak before anything copies it.
        const QByteArray bytes = addon_bytes();
        QFile file(plain);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !write_zip(zip, bytes)) {
            state.SkipWithError("cannot write the files");
            return;
        }
    }
    SystemFileSystem fs;
    const QString target = folder + QStringLiteral("/big.pak");
    double copy_time = 0, install_time = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        if (fs.copy(plain, target) != 0) {
            state.SkipWithError("the copy failed");
            return;
        }
        copy_time += seconds(Clock::now() - start);
        // Takes the copy away outside the timed span, so that the install finds the name as free
        // as the copy did.
        QFile::remove(target);

        start = Clock::now();
        const ArchiveInstallResult result = install_from_archive(zip, {QStringLiteral("big.pak")}, folder, fs);
        install_time += seconds(Clock::now() - start);
        if (!result.status || result.placed() != 1) {
            state.SkipWithError("the install failed");
            return;
        }
        QFile::remove(target);
    }
    bench::report_ratio(state, {"copy_ms", copy_time}, {"install_from_zip_ms", install_time}, 1000);
}
// The time reported for an iteration spans the copy, the install and both removals; the separate
// figures come from the two sums.
BENCHMARK(BM_InstallFromZipVsCopy)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
