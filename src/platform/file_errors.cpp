#include "platform/file_errors.h"

#include <cerrno>
#include <cstring>
#include <type_traits>
#include <string.h>

namespace kitvane {

namespace {

// A message names at most this many characters of a path.
constexpr qsizetype kLongestNamedPath = 1024;

// The path as a message names it: whole, or for a path far longer than any the system takes (a
// damaged settings file can give one of millions of characters) its start and its length.
QString named(const QString& path) {
    if (path.size() <= kLongestNamedPath)
        return path;
    return path.left(kLongestNamedPath) + QStringLiteral("\u2026 (%1 characters)").arg(path.size());
}

}  // namespace

// strerror_r, not strerror: saves, reads and checks of folders are worded on threads of their
// own, and strerror may hand each the same buffer.
QString system_words(int error_number) {
    char buffer[256] = {};
    // The GNU form returns the text, which may or may not be in the buffer; the POSIX form fills
    // the buffer and returns 0.
    const auto words = [&](auto result) -> const char* {
        if constexpr (std::is_same_v<decltype(result), char*>)
            return result;
        else
            return result == 0 ? buffer : nullptr;
    };
    const char* text = words(::strerror_r(error_number, buffer, sizeof buffer));
    if (text == nullptr || *text == '\0')
        return QStringLiteral("error %1").arg(error_number);
    return QString::fromLocal8Bit(text);
}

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
    case EEXIST:
        return QStringLiteral("a file of that name is already there");
    case kStillBeingWritten:
        return QStringLiteral("it is still being written; try again once it is complete");
    default:
        return system_words(error_number);
    }
}

QString describe_errno(const QString& action, const QString& path, int error_number) {
    if (error_number == ENOENT)
        return QStringLiteral("File not found: %1").arg(named(path));
    return QStringLiteral("Cannot %1 %2: %3.").arg(action, named(path), describe_reason(error_number));
}

QString describe_file_error(const QString& action, const QString& path, const QFileDevice& file) {
    const int saved = errno;
    if (file.error() == QFileDevice::NoError)
        return QStringLiteral("Cannot %1 %2.").arg(action, named(path));
    if (saved != 0)
        return describe_errno(action, path, saved);
    return QStringLiteral("Cannot %1 %2: %3.").arg(action, named(path), file.errorString());
}

}  // namespace kitvane
