/*
 * Turns a failed file operation into a sentence for the user. Known errno values get their own
 * wording and the rest take the system's text. For a QFileDevice, a nonzero errno is preferred as
 * the reason, and Qt's own error string is the fallback.
 */
#include "records/file_errors.h"

#include <cerrno>
#include <cstring>

namespace kitvane {

QString describe_errno(const QString& action, const QString& path, int error_number) {
    switch (error_number) {
    case ENOENT:
        return QStringLiteral("File not found: %1").arg(path);
    case EACCES:
    case EPERM:
        return QStringLiteral("Cannot %1 %2: permission denied.").arg(action, path);
    case ENOSPC:
        return QStringLiteral("Cannot %1 %2: the disk is full.").arg(action, path);
    case EISDIR:
        return QStringLiteral("Cannot %1 %2: it is a folder, not a file.").arg(action, path);
    case EROFS:
        return QStringLiteral("Cannot %1 %2: the disk is read-only.").arg(action, path);
    default:
        return QStringLiteral("Cannot %1 %2: %3.").arg(action, path, QString::fromLocal8Bit(std::strerror(error_number)));
    }
}

QString describe_file_error(const QString& action, const QString& path, const QFileDevice& file) {
    // Copied before anything else can change errno. The number means something only if the caller
    // cleared errno before the operation, as RecordReader does.
    const int saved = errno;
    if (file.error() == QFileDevice::NoError)
        return QStringLiteral("Cannot %1 %2.").arg(action, path);
    if (saved != 0)
        return describe_errno(action, path, saved);
    return QStringLiteral("Cannot %1 %2: %3.").arg(action, path, file.errorString());
}

}  // namespace kitvane
