#pragma once

#include "platform/path_bytes.h"

#include <QString>

namespace kitvane {

// Outcome of an operation that can fail: success, or a failure described in plain words
// that the windows can show to the user as it stands (a name's bytes that are not valid UTF-8
// show as U+FFFD).
class [[nodiscard]] Status {
public:
    static Status success() { return Status(); }
    static Status failure(const QString& message) { return Status(shown_text(message)); }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const QString& message() const { return message_; }

private:
    Status() = default;
    explicit Status(QString message) : failed_(true), message_(std::move(message)) {}

    bool failed_ = false;
    QString message_;
};

}  // namespace kitvane
