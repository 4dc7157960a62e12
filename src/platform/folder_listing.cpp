#include "platform/folder_listing.h"

#include "platform/path_bytes.h"
#include "platform/temporary_files.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kitvane {

namespace {

bool is_listed_file(int folder_fd, const dirent* entry) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
        return false;  // the folder itself and its parent
    // Our own temporary files are never add-ons: one that nothing will finish any more is
    // removed here. A hidden file of any other name is listed, as the folder holds it.
    if (is_temporary_name(name)) {
        if (is_stale_temporary(folder_fd, name))
            (void)::unlinkat(folder_fd, name, 0);
        return false;
    }
    switch (entry->d_type) {
    case DT_REG:
        return true;
    case DT_LNK:
    case DT_UNKNOWN: {
        struct stat info {};
        return ::fstatat(folder_fd, entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
    }
    default:
        return false;
    }
}

}  // namespace

QByteArray read_file_names(const QString& folder, int* error) {
    QByteArray listed;
    if (error)
        *error = 0;
    if (folder.isEmpty())
        return listed;
    DIR* dir = ::opendir(path_bytes(folder).constData());
    if (!dir) {
        if (error)
            *error = errno;
        return listed;
    }
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (is_listed_file(fd, entry)) {
            listed.append(entry->d_name);
            listed.append('\0');
        }
    }
    ::closedir(dir);
    return listed;
}

QByteArray read_plain_file_names(const QString& folder) {
    QByteArray listed;
    if (folder.isEmpty())
        return listed;
    DIR* dir = ::opendir(path_bytes(folder).constData());
    if (!dir)
        return listed;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_type == DT_REG) {
            listed.append(entry->d_name);
            listed.append('\0');
        }
    }
    ::closedir(dir);
    return listed;
}

}  // namespace kitvane
