#include "platform/durable_file.h"

#include <cerrno>
#include <unistd.h>

namespace kitvane {

int sync_to_disk(int handle) { return ::fsync(handle) == 0 ? 0 : errno; }

}  // namespace kitvane
