#include "platform/program_folder.h"
#include "platform/file_errors.h"
#include "platform/file_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace kitvane {

namespace {


// The system's words for an error number, in lower case to follow a colon: "permission denied".
QString reason_for(int error_number) {
    QString text = system_words(error_number);
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

// Whether files can be made in the folder; errno says why not. access() also refuses a
// read-only disk to root, whom file permissions do not stop.
bool can_make_files_in(const QString& folder) {
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

// Creates the folder where it is missing and checks that files can be made in it.
Status make_usable(const QString& folder) {
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    if (error)
        return Status::failure(QCoreApplication::translate("kitvane", "Cannot create the folder %1: %2.").arg(folder, reason_for(error.value())));
    if (!can_make_files_in(folder))
        return Status::failure(QCoreApplication::translate("kitvane", "Cannot write in the folder %1: %2.").arg(folder, reason_for(errno)));
    return Status::success();
}

bool holds_any_of(const ProgramFolder& folder, const QStringList& names) {
    return std::any_of(names.begin(), names.end(),
                       [&](const QString& name) { return QFileInfo::exists(folder.file(name)); });
}

}  // namespace

ProgramFolder::ProgramFolder(QString path) : path_(FilePath(path).without_trailing_separator().text()) {}

ProgramFolder ProgramFolder::of_executable() {
    return ProgramFolder(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

QString ProgramFolder::file(const QString& name) const { return FilePath(path_).joined(name).text(); }

ProgramPlace ProgramPlace::of_this_program(const QStringList& own_files) {
    return beside(ProgramFolder::of_executable().path(), own_files);
}

ProgramPlace ProgramPlace::beside(const QString& binary_folder, const QStringList& own_files) {
    const ProgramFolder binary(binary_folder);
    if (can_make_files_in(binary.path()) && holds_any_of(binary, own_files + QStringList{kPortableMarker}))
        return {binary, true, FilePath(binary.path()).joined(QString()).text()};

    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    Status problem = make_usable(config);
    if (problem)
        problem = make_usable(data);
    return {ProgramFolder(config), false, FilePath(data).joined(QString()).text(), problem};
}

}  // namespace kitvane
