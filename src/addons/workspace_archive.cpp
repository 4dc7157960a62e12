// Installs from archives: the unpacking (at once, or as a job for a large archive), and the one
// step all the files installed from one archive make.
#include "addons/workspace.h"

#include "platform/file_path.h"

namespace kitvane {

namespace {

// An archive larger than this is unpacked as a job, the window going on meanwhile.
constexpr qint64 kArchiveJobSize = qint64(4) << 20;

}  // namespace

ArchiveInstallResult Workspace::install_archive(const QString& archive, const QStringList& entries,
                                                const QString& destination_text) {
    const FileState file = state_of(archive);
    if (!file.exists || file.size <= kArchiveJobSize)
        return finish_archive(install_from_archive(archive, entries, destination_text, fs_));
    ArchiveInstallResult started;
    started.archive = archive;
    started.destination = destination_text;
    started.started = true;
    auto result = std::make_shared<ArchiveInstallResult>();
    jobs_.start(
        archive, FilePath(archive).file_name(), file.size,
        [this, result, archive, entries, destination_text](JobControl& control) {
            *result = install_from_archive(archive, entries, destination_text, fs_, [&control](qint64 read) {
                control.set_done(read);
                return !control.cancelled();
            });
        },
        [this, result] {
            const ArchiveInstallResult finished = finish_archive(std::move(*result));
            Q_EMIT archive_install_finished(finished);
        });
    return started;
}

ArchiveInstallResult Workspace::finish_archive(ArchiveInstallResult result) {
    const Side side = list(Side::Active).folder() == result.destination ? Side::Active : Side::Disabled;
    auto step = std::make_shared<Step>(*this, Step::Kind::Install, side, FilePath(result.archive).folder().text(),
                                       result.destination);
    step->title = FilePath(result.archive).file_name();
    QStringList names;
    for (const InstallResult& one : result.installed) {
        if (!one.placed)
            continue;
        const QString name = FilePath(one.target).file_name();
        names.push_back(name);
        step->parts.push_back({name, {}, {}, one.replaced_in_trash, false, true});
        if (!result.notes.isEmpty())
            (void)pane_.give_first_notes(name, result.notes);
    }
    (void)deleted_.remove(names);  // a list that cannot be rewritten asks again next time
    show_added(result.destination, names);
    if (!step->parts.empty())
        Q_EMIT step_done(step);
    follower_.operation_done();
    return result;
}

}  // namespace kitvane
