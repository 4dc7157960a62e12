#include "addons/launch_game.h"

#include "platform/file_errors.h"
#include "platform/file_system.h"
#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>

#include <cerrno>

namespace kitvane {

Outcome launch_game(const QString& application_path, ProgramStarter& starter) {
    if (application_path.trimmed().isEmpty())
        return Outcome::because(Outcome::Kind::NoApplicationPath);
    // A relative path would name whatever file lies where the program happened to be started
    // (a profile from elsewhere naming "start.sh" runs the downloads' start.sh): only a full
    // path is run.
    if (!QDir::isAbsolutePath(application_path))
        return Outcome::failed(Status::failure(
            QCoreApplication::translate("kitvane", "Cannot start %1: the application path must be a full path, "
                                                   "starting with /.")
                .arg(application_path)));
    const QString& program = application_path;
    const FileState file = state_of(program);
    if (!file.exists)
        return Outcome::failed(Status::failure(describe_errno(QStringLiteral("start"), application_path, file.error)));
    if (file.is_dir)
        return Outcome::failed(Status::failure(describe_errno(QStringLiteral("start"), application_path, EISDIR)));
    if (Status started = starter.start(program, {}, WindowStyle::Minimized); !started)
        return Outcome::failed(std::move(started));
    return Outcome::done();
}

}  // namespace kitvane
