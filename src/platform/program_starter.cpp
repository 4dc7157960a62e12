/*
 * Checks a program path step by step and launches it detached; the first check that fails becomes
 * the returned Status, with its own message. The window style has no effect here.
 */
#include "platform/program_starter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace kitvane {

Status ProcessStarter::start(const QString& program, const QStringList& arguments, WindowStyle) {
    if (program.isEmpty())
        return Status::failure(QCoreApplication::translate("kitvane", "No program to start: the program path is empty."));

    // A name with a slash is used as given; a bare name is looked up on the search path.
    const bool has_folder = program.contains(QLatin1Char('/'));
    const QString resolved = has_folder ? program : QStandardPaths::findExecutable(program);
    const QFileInfo info(resolved.isEmpty() ? program : resolved);
    if (!info.exists())
        return Status::failure(QCoreApplication::translate("kitvane", "File not found: %1").arg(program));
    // Folders usually carry the execute bit too, so they must be ruled out before isExecutable()
    // is asked.
    if (info.isDir())
        return Status::failure(QCoreApplication::translate("kitvane", "Cannot start %1: it is a folder, not a program.").arg(program));
    if (!info.isExecutable())
        return Status::failure(QCoreApplication::translate("kitvane", "Cannot start %1: the file is not a program that may be run.").arg(program));

    QProcess process;
    // The path is made absolute because the working directory changes as well: "bin/tool" started
    // from /opt runs as /opt/bin/tool inside /opt/bin.
    process.setProgram(info.absoluteFilePath());
    process.setArguments(arguments);
    process.setWorkingDirectory(info.absolutePath());
    if (!process.startDetached())
        return Status::failure(QCoreApplication::translate("kitvane", "Cannot start %1: %2").arg(program, process.errorString()));
    return Status::success();
}

}  // namespace kitvane
