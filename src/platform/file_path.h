#pragma once

#include "platform/path_bytes.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace kitvane {

// A file's name or path exactly as the system has it. File names are bytes, and not every name
// is valid UTF-8: a FilePath holds its path as path text (path_bytes.h), which keeps every byte,
// and every name that crosses into Qt or out of the program passes through it: to the system
// as bytes(), into a drag or a dropped URL as url(), onto the screen as shown(). Its operations
// build paths without ever decoding them, so "caf\xe9.pak" never turns into its look-alike.
class FilePath {
public:
    FilePath() = default;
    // From path text, as the lists and the settings hold it.
    explicit FilePath(QString text) : text_(std::move(text)) {}
    static FilePath from_bytes(const QByteArray& bytes) { return FilePath(path_text(bytes)); }
    // The local file a URL names, its percent-encoded bytes as they are; empty for any other URL.
    static FilePath from_url(const QUrl& url);

    const QString& text() const { return text_; }
    QByteArray bytes() const { return path_bytes(text_); }
    QString shown() const { return shown_text(text_); }
    QUrl url() const;
    bool is_empty() const { return text_.isEmpty(); }

    // The path of `name` in this folder: a separator goes between the two unless the folder
    // ends with one already, so "/games" and "/games/" name the same file.
    FilePath joined(const QString& name) const;
    // Without trailing separators; the root keeps its own.
    FilePath without_trailing_separator() const;
    // The last part, after the last separator (the whole path where there is none).
    QString file_name() const;
    // The folder holding this path, made absolute from the working folder where it is relative;
    // the root for the root and for a name just below it.
    FilePath folder() const;
    // The folder holding this one, or the empty path for the root and for a bare name.
    FilePath parent() const;

    friend bool operator==(const FilePath&, const FilePath&) = default;

private:
    QString text_;
};

}  // namespace kitvane
