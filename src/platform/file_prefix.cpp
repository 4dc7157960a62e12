/*
 * Looks up a file's size and reads its first bytes, turning any failure into -1 or an empty array.
 * Empty and overlong paths are turned away before a system call is made.
 */
#include "platform/file_prefix.h"

#include "platform/path_bytes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kitvane {

qint64 file_size(const QString& path) {
    if (path.isEmpty() || longer_than_any_path(path))
        return -1;
    struct stat info {};
    if (::stat(path_bytes(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return qint64(info.st_size);
}

QByteArray read_file_start(const QString& path, qsizetype most) {
    QByteArray bytes;
    if (path.isEmpty() || longer_than_any_path(path) || most <= 0)
        return bytes;
    const int fd = ::open(path_bytes(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    bytes.resize(most);
    qsizetype got = 0;
    while (got < most) {
        const ssize_t n = ::read(fd, bytes.data() + got, std::size_t(most - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    // Drops the part never filled: a 100-byte file read with `most` 4096 gives 100 bytes. After a
    // read error the bytes already read are still returned.
    bytes.truncate(got);
    return bytes;
}

}  // namespace kitvane
