#include "addons/launch_game.h"
#include "platform/file_path.h"

#include "platform/file_errors.h"
#include "platform/file_system.h"
#include "platform/program_folder.h"

#include <QDir>

#include <cerrno>

namespace kitvane {

Outcome launch_game(const QString& application_path, ProgramStarter& starter) {
    if (application_path.trimmed().isEmpty())
        return Outcome::because(Outcome::Kind::NoApplicationPath);
    const QString program = QDir::isAbsolutePath(application_path)
                                ? application_path
                                : FilePath(QDir::currentPath()).joined(application_path).text();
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
