#include "platform/trash.h"

#include "platform/durable_file.h"
#include "platform/file_system.h"
#include "platform/path_bytes.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

#include <cerrno>
#include <optional>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kitvane {

namespace {

// How many names ("map.pak", "map.pak.2", ...) are tried before the trash counts as full of
// files of that name.
constexpr int kNamesToTry = 100;

QByteArray folder_part(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray name_part(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

QByteArray joined(const QByteArray& folder, const QByteArray& name) {
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// The folder with every link and "." or ".." resolved, or nothing.
QByteArray real_folder(const QByteArray& folder) {
    char* real = ::realpath(folder.constData(), nullptr);
    if (!real)
        return {};
    QByteArray result(real);
    std::free(real);
    return result;
}

// The user's data folder, where the home trash lies ($XDG_DATA_HOME, else ~/.local/share):
// the folder, whether it is there yet, and the disk it is (or will be) on. Nothing where this
// user has no data folder: no absolute place for it, or it is missing and so is the user's home,
// which is then nowhere to make it (Qt would name the working folder, or the root).
struct DataFolder {
    QByteArray path;
    bool exists = false;
    dev_t device = 0;
};

bool is_folder(const QByteArray& path) {
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<DataFolder> home_data_folder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        return std::nullopt;
    DataFolder folder{path_bytes(data), false, 0};
    struct stat info {};
    if (::stat(folder.path.constData(), &info) == 0) {
        if (!S_ISDIR(info.st_mode))
            return std::nullopt;
        folder.exists = true;
        folder.device = info.st_dev;
        return folder;
    }
    if (errno != ENOENT)
        return std::nullopt;
    const QByteArray home = qgetenv("HOME");
    if (home.isEmpty() || !home.startsWith('/') || !is_folder(home))
        return std::nullopt;
    // Missing: it will be made on the disk of the nearest folder above it that is there.
    for (QByteArray above = folder_part(folder.path);; above = folder_part(above)) {
        if (::stat(above.constData(), &info) == 0) {
            if (!S_ISDIR(info.st_mode))
                return std::nullopt;
            folder.device = info.st_dev;
            return folder;
        }
        if (errno != ENOENT || above == "/")
            return std::nullopt;
    }
}

// Makes the data folder and each missing folder above it, mode 0700, as freedesktop.org's base
// directory rules ask of a program that writes there first.
int make_data_folder(const QByteArray& path) {
    if (is_folder(path))
        return 0;
    if (path != "/") {
        if (const int error = make_data_folder(folder_part(path)); error != 0)
            return error;
    }
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return errno;
    return is_folder(path) ? 0 : ENOTDIR;
}

// Makes a folder of the trash (mode 0700) unless it is there; 0 when a real folder, not a link,
// stands at path afterwards.
int make_folder(const QByteArray& path) {
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return errno;
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0)
        return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

int make_trash(const QByteArray& trash) {
    for (const QByteArray& folder : {trash, trash + "/files", trash + "/info"})
        if (const int error = make_folder(folder); error != 0)
            return error;
    return 0;
}

// The top folder of the disk that holds folder (which lies on device).
QByteArray top_of_disk(QByteArray folder, dev_t device) {
    while (folder != "/") {
        const QByteArray parent = folder_part(folder);
        struct stat info {};
        if (::stat(parent.constData(), &info) != 0 || info.st_dev != device)
            break;
        folder = parent;
    }
    return folder;
}

struct TrashPlace {
    QByteArray trash;   // the folder holding files/ and info/
    QByteArray top;     // the disk's top folder for a disk's own trash; empty for the home trash
    int error = 0;
};

// The trash of a disk other than the home folder's: $top/.Trash/$uid where the administrator
// made a shared .Trash (a real folder with the sticky bit), else $top/.Trash-$uid.
TrashPlace disk_trash(const QByteArray& top) {
    const QByteArray uid = QByteArray::number(::getuid());
    const QByteArray shared = joined(top, ".Trash");
    struct stat info {};
    if (::lstat(shared.constData(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX) != 0) {
        const QByteArray own = shared + '/' + uid;
        if (make_trash(own) == 0)
            return {own, top, 0};
    }
    const QByteArray own = joined(top, ".Trash-" + uid);
    if (const int error = make_trash(own); error != 0)
        return {{}, {}, error};
    if (::lstat(own.constData(), &info) != 0 || info.st_uid != ::getuid())
        return {{}, {}, EACCES};
    return {own, top, 0};
}

// Reserves a free name in the trash by creating its information file; the name, or nothing
// with error set. A name is free when neither its information file nor a file of that name
// is in the trash.
QByteArray reserve_name(const QByteArray& trash, const QByteArray& name, int& fd, int& error) {
    for (int attempt = 1; attempt <= kNamesToTry; ++attempt) {
        const QByteArray candidate = attempt == 1 ? name : name + '.' + QByteArray::number(attempt);
        const QByteArray info = trash + "/info/" + candidate + ".trashinfo";
        fd = ::open(info.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            error = errno;  // a name too long, no permission, a full disk: no other name helps
            return {};
        }
        struct stat taken {};
        if (::lstat((trash + "/files/" + candidate).constData(), &taken) == 0) {
            ::close(fd);
            ::unlink(info.constData());
            continue;
        }
        return candidate;
    }
    fd = -1;
    error = EEXIST;
    return {};
}

}  // namespace

int move_into_trash(const QByteArray& path, QByteArray* placed) {
    if (path.isEmpty())
        return ENOENT;
    struct stat file {};
    if (::lstat(path.constData(), &file) != 0)
        return errno;
    if (S_ISDIR(file.st_mode))
        return EISDIR;

    const std::optional<DataFolder> data = home_data_folder();
    if (!data)
        return ENOTSUP;
    const QByteArray folder = real_folder(folder_part(path));
    if (folder.isEmpty())
        return errno;
    const QByteArray name = name_part(path);
    const QByteArray absolute = joined(folder, name);

    TrashPlace place;
    if (data->device == file.st_dev) {
        // The home trash, made with the data folder where a fresh account has neither yet.
        place.trash = data->path + "/Trash";
        place.error = data->exists ? 0 : make_data_folder(data->path);
        if (place.error == 0)
            place.error = make_trash(place.trash);
    } else {
        place = disk_trash(top_of_disk(folder, file.st_dev));
    }
    if (place.error != 0)
        return place.error;

    int fd = -1;
    int error = 0;
    const QByteArray trashed = reserve_name(place.trash, name, fd, error);
    if (trashed.isEmpty())
        return error;
    const QByteArray info = place.trash + "/info/" + trashed + ".trashinfo";
    const QByteArray target = place.trash + "/files/" + trashed;
    if (!is_trash_place(path_text(target))) {
        ::close(fd);
        ::unlink(info.constData());
        return ENOTSUP;
    }

    // The original place: absolute for the home trash, from the disk's top for a disk's own.
    QByteArray original = absolute;
    if (!place.top.isEmpty())
        original = absolute.mid(place.top.endsWith('/') ? place.top.size() : place.top.size() + 1);
    const QByteArray record = "[Trash Info]\nPath=" + original.toPercentEncoding("/") + "\nDeletionDate=" +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() +
                              "\n";
    error = write_all(fd, record);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(path.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(info.constData());
    else if (placed)
        *placed = target;
    return error;
}

QByteArray trash_info_of(const QByteArray& in_trash) {
    if (!is_trash_place(path_text(in_trash)))
        return {};
    const qsizetype slash = in_trash.lastIndexOf('/');
    const QByteArray files = in_trash.left(slash);  // <trash>/files
    return files.left(files.lastIndexOf('/')) + "/info/" + in_trash.mid(slash + 1) + ".trashinfo";
}

}  // namespace kitvane
