#include "addons/launch_game.h"

#include <QFileInfo>
#include <QProcess>

namespace kitvane {

Outcome launch_game(const QString& path, ProgramStarter& starter) {
    if (path.trimmed().isEmpty())
        return Outcome::because(Outcome::Kind::NoApplicationPath);
    // An existing file runs as it is, by its full name, so that a name without a folder is
    // never looked up on the search path instead.
    QString program = QFileInfo(path).absoluteFilePath();
    QStringList arguments;
    if (!QFileInfo::exists(path)) {
        arguments = QProcess::splitCommand(path);
        if (arguments.isEmpty())
            return Outcome::because(Outcome::Kind::NoProgramNamed);
        program = arguments.takeFirst();
    }
    if (Status started = starter.start(program, arguments, WindowStyle::Minimized); !started)
        return Outcome::failed(std::move(started));
    return Outcome::done();
}

}  // namespace kitvane
