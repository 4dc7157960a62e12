#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>
#include <sys/types.h>

namespace kitvane::test {

// Another program writing a file: a child process (a fork of the test) that appends `pieces`
// pieces of `piece_bytes` bytes to an existing file, one every `interval`, as a download does.
// Piece i is filled with the byte 'a' + i % 26, so that what reached the file can be checked.
class WriterProcess {
public:
    enum class Kind {
        KeepsItOpen,  // opens the file once, writes through that one descriptor, and keeps it open until finish()
        OpensEachTime,  // opens it for each piece (and stops where it is gone), closing it between
    };
    WriterProcess(const QString& path, Kind kind, int pieces, qint64 piece_bytes, std::chrono::milliseconds interval);
    // Kills a writer still running.
    ~WriterProcess();
    WriterProcess(const WriterProcess&) = delete;
    WriterProcess& operator=(const WriterProcess&) = delete;

    // Whether the child runs and has opened the file (the first time).
    bool started() const { return pid_ > 0 && ready_; }
    // Lets a writer that keeps the file open close it once its pieces are written.
    void finish();
    // Lets it finish and waits at most `limit` for the writer to end: the number of pieces it
    // wrote, or nothing when it had to be killed (it hung, waiting for something that never came).
    std::optional<int> wait(std::chrono::milliseconds limit = std::chrono::seconds(20));
    // The bytes of the first `count` pieces.
    QByteArray pieces(int count) const;

private:
    pid_t pid_ = -1;
    bool ready_ = false;
    int go_on_ = -1;  // the test's end of a pipe the writer reads until it is closed
    qint64 piece_bytes_;
};

}  // namespace kitvane::test
