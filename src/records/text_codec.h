#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringEncoder>

namespace kitvane {

// Stored files are 8-bit text in the system's code page, which on this system is the locale's
// encoding (UTF-8). Bytes that are not valid in it are taken as Windows-1252, so files made on
// Windows keep their accented letters.
QByteArray encode_text(const QString& text);
// An encoder of that code page, for a text encoded in pieces.
QStringEncoder text_encoder();
QString decode_text(QByteArrayView bytes);

// Windows-1252 alone, for tests and for files known to come from Windows.
QString decode_windows_1252(QByteArrayView bytes);

// How the Texts of a record file are held on the disk.
enum class TextBytes {
    CodePage,  // in the system's code page, as above: the settings, notes and paths the user types
    Exact,     // the exact bytes of file names (path_bytes.h): a name that is not valid UTF-8 keeps
               // every byte and reads back as the same name, never as its U+FFFD look-alike. A
               // name that is valid UTF-8 has the same bytes either way.
};
QByteArray encode_text(const QString& text, TextBytes form);
QString decode_text(QByteArrayView bytes, TextBytes form);

}  // namespace kitvane
