/*
 * Gives tests a temporary folder and byte-for-byte file access in it. The member functions turn a
 * name into a path with file() and leave the work to the static ones, which take any path;
 * QTemporaryDir removes the folder when the object goes.
 */
#include "support/temp_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace kitvane::test {

TempFolder::TempFolder() = default;

QString TempFolder::file(const QString& name) const { return dir_.filePath(name); }

QString TempFolder::make_folder(const QString& name) const {
    QDir(dir_.path()).mkpath(name);
    return dir_.filePath(name);
}

void TempFolder::write(const QString& name, const QByteArray& bytes) const { write_file(file(name), bytes); }

void TempFolder::write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray TempFolder::read(const QString& name) const { return read_file(file(name)); }

QByteArray TempFolder::read_file(const QString& path) {
    QFile f(path);
    // A file that can't be opened reads as empty, just like an empty one; exists() tells them
    // apart.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool TempFolder::exists(const QString& name) const { return QFile::exists(file(name)); }

QStringList TempFolder::everything_below(const QString& root) {
    QStringList names;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(root).relativeFilePath(it.next());
    // QDirIterator promises no order, so sorting makes lists comparable.
    names.sort();
    return names;
}

}  // namespace kitvane::test
