#include "addons/install.h"

namespace kitvane {

InstallResult install(const QString&, const QString&, const QString&, FileSystem&) { return {}; }

}  // namespace kitvane
