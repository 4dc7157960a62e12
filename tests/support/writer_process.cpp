/*
 * Runs a forked child that appends known bytes to a file while the test watches. Two pipes join
 * them: the child writes one byte to the first once it has opened the file, which the constructor
 * waits for, and a child that keeps the file open reads the second until finish() closes the
 * test's end. The child's exit status carries the number of pieces written, which wait() returns.
 */
#include "support/writer_process.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kitvane::test {

namespace {

char piece_byte(int piece) { return char('a' + piece % 26); }

// Loops because write() may take fewer bytes than asked: with 10 to write and 4 taken, data moves
// on by 4 and 6 remain. An interrupted call is tried again.
bool write_all_of(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t done = ::write(fd, data, std::size_t(size));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        data += done;
        size -= done;
    }
    return true;
}

// The child's work: only calls that are safe after a fork of a process with threads.
[[noreturn]] void write_pieces(const QByteArray& path, WriterProcess::Kind kind, int pieces, const QByteArray& buffer,
                               std::chrono::milliseconds interval, int ready, int finish) {
    const bool keeps_it_open = kind == WriterProcess::Kind::KeepsItOpen;
    int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        ::_exit(0);
    // For OpensEachTime this first opening only shows that the file is there, before the test is
    // told.
    if (!keeps_it_open)
        ::close(fd);
    (void)::write(ready, "r", 1);
    ::close(ready);
    // Splits the interval into seconds and nanoseconds: 1500 ms becomes 1 s and 500000000 ns.
    const struct timespec pause {
        time_t(interval.count() / 1000), long(interval.count() % 1000) * 1000000
    };
    int written = 0;
    for (int piece = 0; piece < pieces; ++piece) {
        ::nanosleep(&pause, nullptr);
        if (!keeps_it_open) {
            fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);  // never makes a new file
            if (fd < 0)
                break;
        }
        // Piece i is run i % 26 of the buffer.
        const qint64 size = buffer.size() / 26;
        // Piece 27 takes run 27 % 26 = 1, which is all 'b', the same byte that pieces() expects.
        const bool done = write_all_of(fd, buffer.constData() + qint64(piece % 26) * size, size);
        if (!keeps_it_open)
            ::close(fd);
        if (!done)
            break;
        ++written;
    }
    if (keeps_it_open) {
        // Until the test closes its end of the pipe.
        for (char got = 0;;) {
            // Nothing is ever sent through this pipe; read() returns 0 once no write end is left
            // open, which is why the child closes its own copy first.
            const ssize_t read = ::read(finish, &got, 1);
            if (read == 0 || (read < 0 && errno != EINTR))
                break;
        }
        ::close(fd);
    }
    ::_exit(written);
}

}  // namespace

WriterProcess::WriterProcess(const QString& path, Kind kind, int pieces, qint64 piece_bytes,
                             std::chrono::milliseconds interval)
    : piece_bytes_(piece_bytes) {
    // Made before the fork: the child allocates nothing. 26 runs of piece_bytes, run i all of
    // piece_byte(i).
    QByteArray buffer;
    buffer.reserve(26 * piece_bytes);
    for (int run = 0; run < 26; ++run)
        buffer.append(QByteArray(piece_bytes, piece_byte(run)));
    const QByteArray name = QFile::encodeName(path);
    int ends[2];
    int finish_ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    if (::pipe2(finish_ends, O_CLOEXEC) != 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(ends[0]);
        ::close(finish_ends[1]);
        // Never returns, so the child can't run on into the test's code.
        write_pieces(name, kind, pieces, buffer, interval, ends[1], finish_ends[0]);
    }
    ::close(ends[1]);
    ::close(finish_ends[0]);
    go_on_ = finish_ends[1];
    char got = 0;
    // With the test's copy of the write end closed, a child that exits early gives end of file
    // here instead of a wait without end.
    ready_ = pid_ > 0 && ::read(ends[0], &got, 1) == 1;
    ::close(ends[0]);
}

void WriterProcess::finish() {
    if (go_on_ >= 0)
        ::close(go_on_);
    go_on_ = -1;
}

WriterProcess::~WriterProcess() {
    finish();
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

std::optional<int> WriterProcess::wait(std::chrono::milliseconds limit) {
    finish();
    if (pid_ <= 0)
        return std::nullopt;
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_)
            break;
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The child has been reaped and its number may be used again, so the destructor must not
    // signal it.
    pid_ = -1;
    if (!WIFEXITED(status))
        return std::nullopt;
    // An exit status holds eight bits, so counts up to 255 come back whole.
    return WEXITSTATUS(status);
}

QByteArray WriterProcess::pieces(int count) const {
    QByteArray bytes;
    for (int piece = 0; piece < count; ++piece)
        bytes.append(QByteArray(piece_bytes_, piece_byte(piece)));
    return bytes;
}

}  // namespace kitvane::test
