#pragma once

#include <QString>

namespace kitvane {

// The folder that holds the program's executable, where the program keeps its own two files.
// Tests point it at a temporary folder.
class ProgramFolder {
public:
    explicit ProgramFolder(QString path);

    // The folder of the running executable (needs a QCoreApplication).
    static ProgramFolder of_executable();

    // The folder without a trailing separator; the file-system root keeps its own.
    const QString& path() const { return path_; }

    // The path of a file kept in the program folder.
    QString file(const QString& name) const;

private:
    QString path_;
};

// folder + separator + name, adding the separator only where the folder does not already end
// with one, so "/games" and "/games/" name the same file.
QString join_path(const QString& folder, const QString& name);

// The folder text without trailing separators; the root keeps its own.
QString without_trailing_separator(const QString& folder);

}  // namespace kitvane
