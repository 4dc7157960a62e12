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
    Step group;
    group.kind = Step::Kind::Group;
    group.name = FilePath(result.archive).file_name();
    group.to_folder = result.destination;
    const Side side = list(Side::Active).folder() == result.destination ? Side::Active : Side::Disabled;
    group.side = side;
    for (const InstallResult& one : result.installed) {
        if (!one.placed)
            continue;
        const QString name = FilePath(one.target).file_name();
        (void)deleted_.remove(name);  // a list that cannot be rewritten asks again next time
        show_added(result.destination, name);
        Step step;
        step.kind = Step::Kind::Install;
        step.name = name;
        step.side = side;
        step.from_folder = FilePath(result.archive).folder().text();
        step.to_folder = result.destination;
        step.replaced_in_trash = one.replaced_in_trash;
        group.parts.push_back(std::move(step));
        if (!result.notes.isEmpty())
            (void)pane_.give_first_notes(name, result.notes);
    }
    if (!group.parts.empty())
        Q_EMIT step_done(group);
    follower_.operation_done();
    return result;
}

Outcome Workspace::undo_group(Step& step) {
    Outcome first_failure = Outcome::done();
    bool failed = false;
    for (auto part = step.parts.rbegin(); part != step.parts.rend(); ++part) {
        Outcome outcome = undo_install(*part);
        if (!outcome.ok() && !failed) {
            first_failure = std::move(outcome);
            failed = true;
        }
    }
    return first_failure;
}

Outcome Workspace::redo_group(Step& step) {
    Outcome first_failure = Outcome::done();
    bool failed = false;
    for (Step& part : step.parts) {
        Outcome outcome = redo_install(part);
        if (!outcome.ok() && !failed) {
            first_failure = std::move(outcome);
            failed = true;
        }
    }
    return first_failure;
}

}  // namespace kitvane
