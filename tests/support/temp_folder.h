#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kitvane::test {

// A real temporary folder with small helpers for writing and reading files byte for byte.
class TempFolder {
public:
    TempFolder();
    bool valid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const;
    QString make_folder(const QString& name) const;

    void write(const QString& name, const QByteArray& bytes) const;
    static void write_file(const QString& path, const QByteArray& bytes);
    QByteArray read(const QString& name) const;
    static QByteArray read_file(const QString& path);
    bool exists(const QString& name) const;
    // Every file and folder below root, hidden ones too, relative to it and sorted.
    static QStringList everything_below(const QString& root);

private:
    QTemporaryDir dir_;
};

}  // namespace kitvane::test
