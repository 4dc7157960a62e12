/*
 * Runs steps in forked children, and handles files through POSIX calls that take paths as raw
 * bytes. The file helpers that return something report failure as an empty value, 0 or false;
 * those that return nothing give no sign of it.
 */
#include "support/child_process.h"

#include <csignal>
#include <dirent.h>
#include <ftw.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kitvane::test {

std::optional<int> run_in_child(const std::function<int()>& body, std::chrono::milliseconds limit) {
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    // _exit skips the exit handlers and stdio buffers inherited from the test, which would
    // otherwise run or be written twice. A result of 256 wraps to 0.
    if (child == 0)
        ::_exit(body() & 0xff);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child)
            break;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // An abort (signal 6) reads as 134, which a body returning 134 would give too.
    return 128 + WTERMSIG(status);
}

int ended_process_id() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return int(child);
}

void write_bytes_file(const QByteArray& path, const QByteArray& contents) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    (void)!::write(fd, contents.constData(), std::size_t(contents.size()));
    ::close(fd);
}

QByteArray read_bytes_file(const QByteArray& path) {
    // O_NONBLOCK keeps the open from hanging on a FIFO that nobody writes to; the read then finds
    // the end and the result is empty.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray contents;
    char buffer[65536];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        contents.append(buffer, got);
    ::close(fd);
    return contents;
}

unsigned long long inode_of(const QByteArray& path) {
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 ? info.st_ino : 0;
}

bool is_fifo(const QByteArray& path) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

void make_fifo(const QByteArray& path) { ::mkfifo(path.constData(), 0644); }

QList<QByteArray> entries_of(const QByteArray& folder) {
    QList<QByteArray> names;
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

// FTW_DEPTH visits a folder after its contents, so it can be empty when removed. FTW_PHYS doesn't
// follow links, so their targets stay. Level 0 is the folder itself, which is kept. A failed
// remove ends the walk.
void remove_contents(const QByteArray& folder) {
    ::nftw(
        folder.constData(),
        [](const char* path, const struct stat*, int, FTW* at) { return at->level > 0 ? ::remove(path) : 0; }, 16,
        FTW_DEPTH | FTW_PHYS);
}

}  // namespace kitvane::test
