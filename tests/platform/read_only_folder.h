#pragma once

#include "support/small_disk.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kitvane::test {

// A folder holding the given empty files, where no file can be made, not even by root (whom
// file permissions do not stop): as root, a small disk mounted read-only in the test's own
// mount table; otherwise a folder without write permission. Where neither can be had,
// problem() says why, for the test to skip with.
class ReadOnlyFolder {
public:
    ReadOnlyFolder(const QString& path, const QStringList& files);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    const QString& problem() const { return problem_; }
    // What the system answers to a write there, as the program words it.
    const QString& reason() const { return reason_; }

private:
    QString path_;
    std::optional<SmallDisk> disk_;
    QString problem_;
    QString reason_;
};

}  // namespace kitvane::test
