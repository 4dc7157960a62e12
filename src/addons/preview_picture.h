#pragma once

#include <QByteArray>
#include <QString>

namespace kitvane {

// Where an add-on's picture is: a file beside it, or an entry inside it.
struct PreviewSource {
    QString file;   // the picture file, or the add-on that holds it; empty where there is none
    QString entry;  // the picture's name inside `file`, where it is inside
    bool found() const { return !file.isEmpty(); }
};

// The picture of add-on `name` in `folder`: a file beside it of the same base name (its name
// without the last suffix) ending in .png, .jpg, .webp or .bmp (the first of them found, in that
// order, the end in small letters or in capitals); else, where the add-on itself is a zip-format file (as .pk3 files are),
// the first picture inside it whose name (with its folders) holds "preview", "shot" or "levelshot", else its first
// picture at all. Nothing where there is none.
PreviewSource find_preview(const QString& folder, const QString& name);

// The picture's bytes (at most kLargestPreview of them), empty where they cannot be read.
inline constexpr qint64 kLargestPreview = qint64(64) << 20;
QByteArray read_preview(const PreviewSource& source);

}  // namespace kitvane
