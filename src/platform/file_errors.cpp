#include "platform/file_errors.h"

#include <QCoreApplication>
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
    return path.left(kLongestNamedPath) + QCoreApplication::translate("kitvane", "\u2026 (%1 characters)").arg(path.size());
}

}  // namespace

// The actions the messages name ("Cannot %1 %2"), in the words of the user's language.
QString action_words(const QString& action) {
    // Marked for the translations; the messages pass the English words.
    static const struct {
        const char* source;
        const char* comment;
    } kActions[] = {
        QT_TRANSLATE_NOOP3("kitvane", "read", "file action"),   QT_TRANSLATE_NOOP3("kitvane", "write", "file action"),
        QT_TRANSLATE_NOOP3("kitvane", "save", "file action"),   QT_TRANSLATE_NOOP3("kitvane", "move", "file action"),
        QT_TRANSLATE_NOOP3("kitvane", "delete", "file action"), QT_TRANSLATE_NOOP3("kitvane", "start", "file action"),
    };
    (void)kActions;
    return QCoreApplication::translate("kitvane", action.toUtf8().constData(), "file action");
}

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
        return QCoreApplication::translate("kitvane", "error %1").arg(error_number);
    return QString::fromLocal8Bit(text);
}

QString describe_reason(int error_number) {
    switch (error_number) {
    case ENOENT:
        return QCoreApplication::translate("kitvane", "the file or its folder does not exist");
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("kitvane", "permission denied");
    case ENOSPC:
        return QCoreApplication::translate("kitvane", "the disk is full");
    case EISDIR:
        return QCoreApplication::translate("kitvane", "it is a folder, not a file");
    case EROFS:
        return QCoreApplication::translate("kitvane", "the disk is read-only");
    case ENAMETOOLONG:
        return QCoreApplication::translate("kitvane", "the name is too long");
    case EXDEV:
        return QCoreApplication::translate("kitvane", "it lies on another disk");
    case EEXIST:
        return QCoreApplication::translate("kitvane", "a file of that name is already there");
    case kStillBeingWritten:
        return QCoreApplication::translate("kitvane", "it is still being written; try again once it is complete");
    default:
        return system_words(error_number);
    }
}

QString describe_errno(const QString& action, const QString& path, int error_number) {
    if (error_number == ENOENT)
        return QCoreApplication::translate("kitvane", "File not found: %1").arg(named(path));
    return QCoreApplication::translate("kitvane", "Cannot %1 %2: %3.").arg(action_words(action), named(path), describe_reason(error_number));
}

QString describe_file_error(const QString& action, const QString& path, const QFileDevice& file) {
    const int saved = errno;
    if (file.error() == QFileDevice::NoError)
        return QCoreApplication::translate("kitvane", "Cannot %1 %2.").arg(action_words(action), named(path));
    if (saved != 0)
        return describe_errno(action, path, saved);
    return QCoreApplication::translate("kitvane", "Cannot %1 %2: %3.").arg(action_words(action), named(path), file.errorString());
}

}  // namespace kitvane
