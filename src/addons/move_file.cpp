#include "addons/move_file.h"

namespace kitvane {

Status move_file(const QString&, const QString&, FileSystem&) { return Status::success(); }
Status delete_addon_file(const QString&, FileSystem&) { return Status::success(); }

}  // namespace kitvane
