#include "windows/app_info.h"

namespace kitvane {

QString app_title() { return QStringLiteral("Kitvane"); }

// The numbers come from the project's version in the top CMakeLists.txt.
AppVersion app_version() { return {KITVANE_VERSION_MAJOR, KITVANE_VERSION_MINOR, KITVANE_VERSION_PATCH}; }

}  // namespace kitvane
