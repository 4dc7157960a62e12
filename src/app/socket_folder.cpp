#include "app/socket_folder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kitvane {

namespace {

// Room left in a socket's path for the socket's own name in the folder ("/" and 32 letters).
constexpr qsizetype kNameRoom = 33;

bool fits_a_socket(const QString& folder) {
    return QFile::encodeName(folder).size() + kNameRoom < qsizetype(sizeof(sockaddr_un{}.sun_path));
}

// Whether `path` is a folder of this user's that no one else may enter (the runtime folder as
// the login made it).
bool is_own_closed_folder(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

QString mode_text(mode_t mode) { return QStringLiteral("%1").arg(mode & 07777, 4, 8, QLatin1Char('0')); }

}  // namespace

QString socket_folder_path() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && is_own_closed_folder(runtime)) {
        const QString folder = QDir::cleanPath(runtime) + QStringLiteral("/kitvane");
        if (fits_a_socket(folder))
            return folder;
    }
    // /tmp, not $TMPDIR: every start of this user's must find the same folder.
    return QStringLiteral("/tmp/kitvane-%1").arg(::geteuid());
}

QString make_private_folder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("%1 cannot be made: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0)
        return QStringLiteral("%1 cannot be read: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is not a folder").arg(path);
    if (info.st_uid != ::geteuid())
        return QStringLiteral("%1 belongs to another user (user id %2)").arg(path).arg(info.st_uid);
    if ((info.st_mode & 077) != 0)
        return QStringLiteral("%1 is open to other users (mode %2, not 0700)").arg(path, mode_text(info.st_mode));
    return {};
}

bool peer_is_this_user(qintptr descriptor) {
    ucred peer {};
    socklen_t size = sizeof peer;
    if (descriptor < 0 || ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
        size != sizeof peer)
        return false;
    return peer.uid == ::geteuid();
}

}  // namespace kitvane
