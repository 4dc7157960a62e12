#pragma once

#include "platform/status.h"

#include <QString>
#include <QStringList>

namespace kitvane {

// The folder where the program keeps its own two files. Tests point it at a temporary folder.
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

// A file of this name beside the binary keeps the program's own files there.
inline const QString kPortableMarker = QStringLiteral("portable");

// Where the program keeps its own files, and the info folder a first run offers.
//
// Portable: the binary's folder, when the program can write there and the folder holds one of
// the program's own files or a file named "portable" (a folder unpacked by hand, the build
// folder). Installed: otherwise; the files live in the user's configuration folder for the
// program (QStandardPaths::AppConfigLocation) and a first run offers the user's data folder for
// the program (AppDataLocation) as the info folder. Both are created when the place is decided.
struct ProgramPlace {
    ProgramFolder folder;
    bool portable = false;
    // Ends with a separator, as the info folder field expects.
    QString default_info_folder;
    // Why a folder of an installed program cannot be created or written; the program says so
    // and goes on without keeping its files.
    Status problem = Status::success();

    // The place of the running program (needs a QCoreApplication named for the program).
    static ProgramPlace of_this_program(const QStringList& own_files);
    // The place of a program whose binary lies in binary_folder.
    static ProgramPlace beside(const QString& binary_folder, const QStringList& own_files);
};

}  // namespace kitvane
