#pragma once

#include <QByteArrayView>

namespace kitvane {

// Writes every byte to the open file `handle`, going on after an interrupted or partial write.
// Returns 0, or the system's error number.
int write_all(int handle, QByteArrayView bytes);

// Waits until every byte written through the open file `handle` has reached the disk.
// Returns 0, or the system's error number (a full disk shows here at the latest).
int sync_to_disk(int handle);

}  // namespace kitvane
