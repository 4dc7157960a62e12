#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace kitvane {

// Writes the pieces handed to it into a file on a thread of its own, one piece while the next
// is unpacked: the unpacking and the writing take turns on two cores instead of one.
class PieceWriter {
public:
    explicit PieceWriter(int fd) : fd_(fd), thread_([this] { run(); }) {}
    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;
    ~PieceWriter() { (void)finish(); }

    // Takes the first `size` bytes of `piece` to write, giving back the buffer of the piece
    // written before; 0, or the errno of a write that failed.
    int put(std::vector<char>& piece, size_t size) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !full_; });
        if (error_ != 0)
            return error_;
        std::swap(piece, slot_);
        slot_size_ = size;
        full_ = true;
        changed_.notify_all();
        return 0;
    }
    // Waits for the last piece to be written; 0, or the errno of a write that failed.
    int finish() {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !full_; });
            done_ = true;
            changed_.notify_all();
        }
        if (thread_.joinable())
            thread_.join();
        return error_;
    }

private:
    void run();
    int write_all(const char* data, size_t size) const;

    const int fd_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<char> slot_;
    size_t slot_size_ = 0;
    off_t offset_ = 0;  // where the piece in the slot goes: only the writing thread touches it
    bool full_ = false;
    bool done_ = false;
    int error_ = 0;
    std::thread thread_;
};

}  // namespace kitvane
