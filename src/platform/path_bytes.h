#pragma once

#include <QByteArray>
#include <QString>

namespace kitvane {

// File names on this system are bytes, and not every name is valid UTF-8 (an old archive
// unpacked here may give "caf\xe9.pak"). A path is kept as text that holds its bytes exactly:
// valid UTF-8 reads as itself, and every byte that is not part of valid UTF-8 reads as one
// character of its own, U+DC80 to U+DCFF (a lone low surrogate, which valid UTF-8 never gives).
// So two names that differ in their bytes always differ as text, "caf\xe9.pak" is never
// confused with a file really named "caf\xef\xbf\xbd.pak", and path_bytes() gives back the exact
// bytes.
//
// Qt's own file classes would turn such a character into U+FFFD and so name another file: a
// path from path_text() goes to the system only through path_bytes().
QString path_text(const QByteArray& bytes);
QByteArray path_bytes(const QString& path);

// Whether the system refuses `path` for its length alone (ENAMETOOLONG), without looking: each
// character stands for at least one byte, so the bytes are too many for any path. A damaged
// settings file can hold a text of millions of characters; such a path is refused before
// anything converts or copies it.
bool longer_than_any_path(const QString& path);

// Whether Qt's own file classes (QFile, QFileInfo) name the same file as path_bytes() does.
bool qt_names_exactly(const QString& path);

// The text to show for a name or path: each byte that is not valid UTF-8 as U+FFFD.
QString shown_text(const QString& text);

}  // namespace kitvane

