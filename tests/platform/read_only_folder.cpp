/*
 * Puts empty files into a folder and then takes away the right to write there: with permissions
 * for an ordinary user, with a small disk mounted again read-only for root. The files have to go
 * in first in both branches, as nothing can be created afterwards.
 */
#include "platform/read_only_folder.h"

#include "support/temp_folder.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace kitvane::test {

namespace {

void write_empty_files(const QString& folder, const QStringList& files) {
    for (const QString& name : files)
        TempFolder::write_file(folder + QLatin1Char('/') + name, {});
}

constexpr QFile::Permissions kReadOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                         QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString& path, const QStringList& files) : path_(path) {
    if (::geteuid() != 0) {
        QDir().mkpath(path_);
        write_empty_files(path_, files);
        QFile::setPermissions(path_, kReadOnly);
        reason_ = QStringLiteral("permission denied");
        return;
    }
    disk_.emplace(path_, 64 * 1024);
    if (!disk_->mounted()) {
        problem_ = disk_->reason();
        return;
    }
    write_empty_files(path_, files);
    if (!disk_->make_read_only())
        problem_ = QStringLiteral("cannot mount %1 again read-only").arg(path_);
    reason_ = QStringLiteral("read-only file system");
}

ReadOnlyFolder::~ReadOnlyFolder() {
    // Without write permission on the folder the files in it could not be deleted by the test's
    // clean-up.
    if (!disk_)
        QFile::setPermissions(path_, kReadOnly | QFile::WriteOwner);
}

}  // namespace kitvane::test
