#include "platform/temporary_files.h"

#include "platform/file_path.h"

#include "platform/path_bytes.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace kitvane {

namespace {

constexpr char kOurs[] = ".kitvane-";
constexpr char kMovePrefix[] = ".kitvane-move-";
constexpr char kSavePrefix[] = ".kitvane-save-";
// The random part: a 64-bit number in base 36 has at most 13 digits.
constexpr std::ptrdiff_t kLongestRandom = 13;
// An earlier version's save: six letters or digits.
constexpr std::ptrdiff_t kUnnamedSaveRandom = 6;

bool is_base36(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }
bool is_letter_or_digit(char c) { return is_base36(c) || (c >= 'A' && c <= 'Z'); }

// Whether a process with this id is running (or has ended and is not yet reaped by its parent).
bool process_exists(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

QByteArray random_part() { return QByteArray::number(QRandomGenerator::global()->generate64(), 36); }

QByteArray temporary_name(const char* prefix) {
    return QByteArray(prefix) + QByteArray::number(qint64(::getpid())) + '-' + random_part();
}

// Where `p` starts a run of characters that `keep` accepts, the end of that run.
template <typename Accept>
const char* skip(const char* p, Accept keep) {
    while (*p != '\0' && keep(*p))
        ++p;
    return p;
}

// The owner of "<process id>-<random>" ending the name, or 0 where the rest is not of that form.
pid_t owner_of(const char* rest) {
    const char* digits = rest;
    long long pid = 0;
    const char* p = digits;
    while (*p >= '0' && *p <= '9' && p - digits < 10)
        pid = pid * 10 + (*p++ - '0');
    if (p == digits || *p != '-' || pid <= 0 || pid > 0x7fffffff)
        return 0;
    const char* random = ++p;
    p = skip(p, is_base36);
    if (p == random || *p != '\0' || p - random > kLongestRandom)
        return 0;
    return pid_t(pid);
}

// Whether `rest` is what followed the prefix in an earlier version's names.
bool is_unnamed_move(const char* rest) {
    const char* end = skip(rest, is_base36);
    return end != rest && *end == '\0' && end - rest <= kLongestRandom;
}
bool is_unnamed_save(const char* rest) {
    const char* end = skip(rest, is_letter_or_digit);
    return *end == '\0' && end - rest == kUnnamedSaveRandom;
}

enum class Kind { NotOurs, Owned, Unnamed };

Kind kind_of(const char* name, pid_t& owner) {
    if (std::strncmp(name, kOurs, sizeof(kOurs) - 1) != 0)
        return Kind::NotOurs;
    for (const char* prefix : {kMovePrefix, kSavePrefix}) {
        const std::size_t length = std::strlen(prefix);
        if (std::strncmp(name, prefix, length) != 0)
            continue;
        const char* rest = name + length;
        if ((owner = owner_of(rest)) != 0)
            return Kind::Owned;
        const bool unnamed = prefix == kMovePrefix ? is_unnamed_move(rest) : is_unnamed_save(rest);
        return unnamed ? Kind::Unnamed : Kind::NotOurs;
    }
    return Kind::NotOurs;
}

QByteArray without_trailing_slashes(QByteArray folder) {
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    return folder;
}

}  // namespace

bool is_temporary_name(const char* name) {
    pid_t owner = 0;
    return kind_of(name, owner) != Kind::NotOurs;
}

bool is_temporary_name(const QString& name) {
    const QByteArray bytes = path_bytes(name);
    // A name holding a zero byte never reaches the disk, and is none of ours.
    return !bytes.contains('\0') && is_temporary_name(bytes.constData());
}

QString move_temporary_path(const QString& folder) {
    return FilePath(folder).joined(QString::fromLatin1(temporary_name(kMovePrefix))).text();
}

QByteArray save_temporary_name() { return temporary_name(kSavePrefix); }

bool is_stale_temporary(int folder_fd, const char* name) {
    pid_t owner = 0;
    const Kind kind = kind_of(name, owner);
    if (kind == Kind::NotOurs || (kind == Kind::Owned && process_exists(owner)))
        return false;
    // Only a regular file is ours: a folder or a link of the same name is left alone.
    struct stat info {};
    if (::fstatat(folder_fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
        return false;
    if (kind == Kind::Owned)
        return true;
    // A time in the future (a clock set back, another machine's clock) never counts as old.
    const std::time_t now = std::time(nullptr);
    return info.st_mtime <= now && now - info.st_mtime >= kUnnamedTemporaryAge;
}

int remove_stale_temporaries(const QByteArray& folder) {
    DIR* dir = folder.isEmpty() ? nullptr : ::opendir(folder.constData());
    if (!dir)
        return 0;
    const int fd = ::dirfd(dir);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.' && is_stale_temporary(fd, entry->d_name) &&
            ::unlinkat(fd, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

void remove_stale_temporaries_once(const QByteArray& folder) {
    static std::mutex mutex;
    static std::unordered_set<std::string> done;
    const QByteArray key = without_trailing_slashes(folder);
    if (key.isEmpty())
        return;
    {
        // Marked before the reading, so that two threads never read the same folder for it.
        std::lock_guard lock(mutex);
        if (!done.insert(key.toStdString()).second)
            return;
    }
    (void)remove_stale_temporaries(key);
}

void remove_stale_temporaries_beside(const QString& path) {
    if (!path.isEmpty() && !longer_than_any_path(path))
        remove_stale_temporaries_once(path_bytes(QFileInfo(path).absolutePath()));
}

}  // namespace kitvane
