/*
 * Finds a picture for an add-on and reads its bytes, in two separate steps. find_preview() looks
 * for a picture file beside the add-on first, then for an entry inside it where it is a zip, and
 * gives back only the place. read_preview() goes to that place: an empty entry means that the file
 * is itself the picture, otherwise the archive is opened again and walked to the entry. Whatever
 * cannot be found or opened gives an empty result, not an error.
 */
#include "addons/preview_picture.h"

#include "platform/file_path.h"
#include "platform/file_system.h"
#include "platform/path_bytes.h"

#include <archive.h>
#include <archive_entry.h>

#include <QFile>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace kitvane {

namespace {

const char* const kPictureEnds[] = {".png", ".jpg", ".webp", ".bmp"};

struct ArchiveCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveCloser>;

// A zip archive, read by libarchive; null where the file is none.
ArchivePtr open_zip(const QString& path) {
    ArchivePtr a(archive_read_new());
    archive_read_support_format_zip(a.get());
    if (archive_read_open_filename(a.get(), path_bytes(path).constData(), 64 * 1024) != ARCHIVE_OK)
        return nullptr;
    return a;
}

bool zip_format(const QString& path) {
    // O_NONBLOCK keeps the open from waiting, as it would on a pipe that nobody writes to.
    const int fd = ::open(path_bytes(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    char magic[4] = {};
    // These four bytes begin a zip's first entry, so a file shorter than that, or a zip with no
    // entries, is turned down here.
    const bool zip = ::read(fd, magic, 4) == 4 && magic[0] == 'P' && magic[1] == 'K' && magic[2] == 3 && magic[3] == 4;
    ::close(fd);
    return zip;
}

bool is_picture(const QString& name) {
    for (const char* end : kPictureEnds)
        if (name.endsWith(QLatin1String(end), Qt::CaseInsensitive))
            return true;
    // Taken for entries of an archive only; beside the add-on just the ends in kPictureEnds are
    // tried.
    return name.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
}

// A name in the add-on that says it is a picture of it: "levelshots/map1.jpg", "preview.png".
bool preferred(const QString& entry) {
    return entry.contains(QLatin1String("preview"), Qt::CaseInsensitive) ||
           entry.contains(QLatin1String("shot"), Qt::CaseInsensitive);  // "levelshot" too
}

}  // namespace

PreviewSource find_preview(const QString& folder, const QString& name) {
    if (folder.isEmpty() || name.isEmpty())
        return {};
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "map.v2.zip" gives "map.v2"; a name whose only dot comes first, such as ".map", is kept
    // whole.
    const QString base = dot > 0 ? name.left(dot) : name;
    for (const char* end : kPictureEnds) {
        // The end as written on this system, or as written on Windows, in capitals.
        for (const QString& written : {QString::fromLatin1(end), QString::fromLatin1(end).toUpper()}) {
            const QString picture = FilePath(folder).joined(base + written).text();
            // An add-on that is itself named like a picture must not be taken for its own preview.
            if (base + written != name && state_of(picture).is_regular)
                return {picture, {}};
        }
    }
    const QString addon = FilePath(folder).joined(name).text();
    if (!state_of(addon).is_regular || !zip_format(addon))
        return {};
    ArchivePtr a = open_zip(addon);
    if (!a)
        return {};
    QString first;
    archive_entry* e = nullptr;
    // Entries read with a warning still count. The end of the archive or a worse error stops the
    // walk, and a picture found before that is still used.
    while (archive_read_next_header(a.get(), &e) >= ARCHIVE_WARN) {
        if (archive_entry_filetype(e) != AE_IFREG)
            continue;
        const char* raw = archive_entry_pathname(e);
        const QString entry = path_text(QByteArray(raw ? raw : ""));
        if (!is_picture(entry))
            continue;
        // A preferred name ends the search at once: of "icon.png" and then "preview.png" the
        // second is taken, while "icon.png" and "b.jpg" give the first.
        if (preferred(entry))
            return {addon, entry};
        if (first.isEmpty())
            first = entry;
    }
    return first.isEmpty() ? PreviewSource{} : PreviewSource{addon, first};
}

QByteArray read_preview(const PreviewSource& source) {
    if (!source.found())
        return {};
    if (source.entry.isEmpty()) {
        QFile file(source.file);
        if (!qt_names_exactly(source.file) || !file.open(QIODevice::ReadOnly))
            return {};
        return file.read(kLargestPreview);
    }
    ArchivePtr a = open_zip(source.file);
    if (!a)
        return {};
    archive_entry* e = nullptr;
    while (archive_read_next_header(a.get(), &e) >= ARCHIVE_WARN) {
        const char* raw = archive_entry_pathname(e);
        // Compared after the same path_text() conversion that find_preview() used, or the names
        // might not match.
        if (path_text(QByteArray(raw ? raw : "")) != source.entry)
            continue;
        QByteArray bytes;
        char piece[64 * 1024];
        for (;;) {
            const la_ssize_t got = archive_read_data(a.get(), piece, sizeof piece);
            if (got < 0)
                return {};
            // 0 is the end of the entry. The size is checked before the piece is added, so an
            // entry over kLargestPreview gives nothing rather than a part.
            if (got == 0 || bytes.size() + got > kLargestPreview)
                return got == 0 ? bytes : QByteArray();
            bytes.append(piece, got);
        }
    }
    return {};
}

}  // namespace kitvane
