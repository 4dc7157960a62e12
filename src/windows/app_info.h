#pragma once

#include <QString>

namespace kitvane {

// The program's title, shown by the About window and by every message box without a title of
// its own.
QString app_title();

// The program's version: major, minor and revision.
struct AppVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;
};
AppVersion app_version();

}  // namespace kitvane
