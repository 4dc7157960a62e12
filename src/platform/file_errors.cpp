#include "platform/file_errors.h"

#include <cerrno>
#include <cstring>

namespace kitvane {

QString describe_reason(int error_number) {
    switch (error_number) {
    case ENOENT:
        return QStringLiteral("the file or its folder does not exist");
    case EACCES:
    case EPERM:
        return QStringLiteral("permission denied");
    case ENOSPC:
        return QStringLiteral("the disk is full");
    case EISDIR:
        return QStringLiteral("it is a folder, not a file");
    case EROFS:
        return QStringLiteral("the disk is read-only");
    case ENAMETOOLONG:
        return QStringLiteral("the name is too long");
    case EXDEV:
        return QStringLiteral("it lies on another disk");
    default:
        return QString::fromLocal8Bit(std::strerror(error_number));
    }
}

QString describe_errno(const QString& action, const QString& path, int error_number) {
    if (error_number == ENOENT)
        return QStringLiteral("File not found: %1").arg(path);
    return QStringLiteral("Cannot %1 %2: %3.").arg(action, path, describe_reason(error_number));
}

QString describe_file_error(const QString& action, const QString& path, const QFileDevice& file) {
    const int saved = errno;
    if (file.error() == QFileDevice::NoError)
        return QStringLiteral("Cannot %1 %2.").arg(action, path);
    if (saved != 0)
        return describe_errno(action, path, saved);
    return QStringLiteral("Cannot %1 %2: %3.").arg(action, path, file.errorString());
}

}  // namespace kitvane
