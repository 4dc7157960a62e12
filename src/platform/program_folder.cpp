#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace kitvane {

namespace {
bool is_separator(QChar c) { return c == QLatin1Char('/') || c == QDir::separator(); }
}  // namespace

ProgramFolder::ProgramFolder(QString path) : path_(without_trailing_separator(path)) {}

ProgramFolder ProgramFolder::of_executable() {
    return ProgramFolder(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

QString ProgramFolder::file(const QString& name) const { return join_path(path_, name); }

QString join_path(const QString& folder, const QString& name) {
    if (!folder.isEmpty() && is_separator(folder.back()))
        return folder + name;
    return folder + QDir::separator() + name;
}

QString without_trailing_separator(const QString& folder) {
    QString result = folder;
    while (result.size() > 1 && is_separator(result.back()))
        result.chop(1);
    return result;
}

}  // namespace kitvane
