#pragma once

#include "platform/status.h"

#include <QString>

namespace kitvane {

// The order the add-on lists show their names in.
enum class SortOrder {
    Name,      // by name, without regard to case (the default)
    Modified,  // newest first
    Size,      // largest first
    Rating,    // best rated first
};

// How the main window shows the lists, kept across starts in a small settings file of the
// program's own beside its other files ("KitvaneVIEW.ini"), never in KVSET.KVD, KitvaneUSRD.Dat or
// a profile. A missing or damaged file gives the defaults and is left as it is until the next
// change writes it.
struct ViewSettings {
    SortOrder sort = SortOrder::Name;

    static QString file_name() { return QStringLiteral("KitvaneVIEW.ini"); }
    static ViewSettings load(const QString& path);
    Status save(const QString& path) const;
};

}  // namespace kitvane
