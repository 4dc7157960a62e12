/*
 * Bounds how much an archive may unpack to, by its own size and by the room on the destination's
 * disk. The limits are fixed at construction; the caller asks check() about further bytes, adds
 * those it keeps with keep(), and turns a refusal into a message with over_limit().
 */
#include "addons/unpack_limit.h"

#include "addons/archive_reader.h"
#include "platform/path_bytes.h"

#include <QCoreApplication>

#include <algorithm>

#include <sys/statvfs.h>

namespace kitvane {

// A negative size counts as 0, so most_ is at least kSmallestArchiveBomb.
UnpackLimit::UnpackLimit(qint64 archive_size, const QString& folder)
    : most_(std::max(kMostInflation * std::max<qint64>(archive_size, 0), kSmallestArchiveBomb)) {
    struct statvfs disk {};
    // f_bavail counts blocks of f_frsize bytes: 1000 blocks of 4096 give 4096000. The room is
    // measured once, before unpacking, which is why check() compares it with the whole of kept_.
    if (::statvfs(path_bytes(folder).constData(), &disk) == 0)
        room_ = qint64(disk.f_bavail) * qint64(disk.f_frsize);
}

UnpackLimit::Over UnpackLimit::check(qint64 more) const {
    const qint64 total = kept_ + std::max<qint64>(more, 0);
    // A total equal to a limit still passes. Where both limits are passed, Inflation is the
    // answer.
    if (total > most_)
        return Over::Inflation;
    if (room_ >= 0 && total > room_)
        return Over::Room;
    return Over::No;
}

// Every value but Room gets the inflation message, so this is for a check() that did not answer
// No.
Status over_limit(UnpackLimit::Over over, const QString& archive_path, const QString& folder) {
    if (over == UnpackLimit::Over::Room)
        return Status::failure(QCoreApplication::translate(
                                   "kitvane", "The archive %1 unpacks to more than the free space on the disk of %2: nothing was installed from it.")
                                   .arg(archive_path, folder));
    return Status::failure(QCoreApplication::translate(
                               "kitvane", "The archive %1 unpacks to more than %2 times its own size, as only an archive made to fill the disk does: nothing was installed from it.")
                               .arg(archive_path)
                               .arg(kMostInflation));
}

}  // namespace kitvane
