/*
 * Writes bytes out in full and flushes them, reporting failures as errno values.
 */
#include "platform/durable_file.h"

#include <cerrno>
#include <unistd.h>

namespace kitvane {

int sync_to_disk(int handle) { return ::fsync(handle) == 0 ? 0 : errno; }

int write_all(int handle, QByteArrayView bytes) {
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(handle, data, std::size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // Of 10 bytes with 4 written, the next pass starts at byte 4 with 6 left.
        data += written;
        left -= written;
    }
    return 0;
}

}  // namespace kitvane
