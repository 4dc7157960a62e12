#pragma once

#include <QByteArray>
#include <QString>

namespace kitvane {

// The size of the file at path (its exact bytes; a link is followed), or -1 where there is no
// file to read.
qint64 file_size(const QString& path);

// The first bytes of the file at path, at most `most`: enough to show the start of a file too
// large to be read whole while someone waits. Empty where the file cannot be read.
QByteArray read_file_start(const QString& path, qsizetype most);

}  // namespace kitvane
