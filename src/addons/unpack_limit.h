#pragma once

#include "platform/status.h"

#include <QString>

namespace kitvane {

// An archive that unpacks to no more than this in all is never taken for a bomb, whatever its
// own size: a small archive of very compressible files stays installable.
inline constexpr qint64 kSmallestArchiveBomb = qint64(64) << 20;

// What the whole of an archive may unpack to: kMostInflation times its own size (at least
// kSmallestArchiveBomb), and no more than the free space of the destination's disk. Only what is
// kept counts: an entry refused on its own leaves nothing.
class UnpackLimit {
public:
    enum class Over { No, Inflation, Room };

    UnpackLimit(qint64 archive_size, const QString& folder);

    // Whether `more` bytes on top of those kept would go beyond the limits.
    Over check(qint64 more) const;
    void keep(qint64 bytes) { kept_ += bytes; }

private:
    qint64 most_;
    qint64 room_ = -1;  // unknown where the disk cannot be asked
    qint64 kept_ = 0;
};

// Why an archive that went beyond its limit installs nothing, in words for the user.
Status over_limit(UnpackLimit::Over over, const QString& archive_path, const QString& folder);

}  // namespace kitvane
