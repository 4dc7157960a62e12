#pragma once

#include <QFileDevice>
#include <QString>

namespace kitvane {

// Not an error number of the system: a file changed while it was being copied, because another
// program is still writing it. describe_reason() words it like the others.
inline constexpr int kStillBeingWritten = -1;

// A failed file operation in plain words, naming the file: "File not found: /x/y.ADF".
// Qt's own text can be as thin as "Unknown error" (a failed commit on a full disk), so the
// system's errno is preferred where it says more.
QString describe_file_error(const QString& action, const QString& path, const QFileDevice& file);
QString describe_errno(const QString& action, const QString& path, int error_number);
// The system's own words for an error number ("Input/output error"); safe on any thread.
QString system_words(int error_number);
// The reason alone, for sentences that name more than one file: "the disk is full".
QString describe_reason(int error_number);
// An action a message names ("read", "move"), in the user's language.
QString action_words(const QString& action);

}  // namespace kitvane
