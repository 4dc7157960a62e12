#pragma once

namespace kitvane {

// Waits until every byte written through the open file `handle` has reached the disk.
// Returns 0, or the system's error number (a full disk shows here at the latest).
int sync_to_disk(int handle);

}  // namespace kitvane
