/*
 * Writes the pieces put() hands over, one slot at a time, and keeps the first error, after which
 * nothing more is written.
 */
#include "addons/piece_writer.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kitvane {

void PieceWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return full_ || done_; });
        // full_ is looked at before done_, so a piece handed over is still written before the
        // thread ends.
        if (!full_)
            return;
        // The slot can be read unlocked: put() does not swap it while full_ is set.
        lock.unlock();
        const int error = error_ != 0 ? error_ : write_all(slot_.data(), slot_size_);
        // The disk starts on the piece now, so that the sync at the end finds little left.
        if (error == 0)
            (void)::sync_file_range(fd_, offset_, off_t(slot_size_), SYNC_FILE_RANGE_WRITE);
        offset_ += off_t(slot_size_);
        lock.lock();
        error_ = error;
        full_ = false;
        changed_.notify_all();
    }
}

int PieceWriter::write_all(const char* data, size_t size) const {
    for (size_t at = 0; at < size;) {
        const ssize_t put = ::write(fd_, data + at, size - at);
        if (put < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as a full disk; going on could loop forever.
        if (put <= 0)
            return put < 0 ? errno : ENOSPC;
        at += size_t(put);
    }
    return 0;
}

}  // namespace kitvane
