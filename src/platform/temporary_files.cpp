#include "platform/temporary_files.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <signal.h>
#include <unistd.h>

namespace kitvane {

namespace {

constexpr char kMovePrefix[] = ".kitvane-move-";

bool is_base36(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }

// Whether a process with this id is running (or has ended and is not yet reaped by its parent).
bool process_exists(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

QString move_temporary_path(const QString& folder) {
    return folder + QLatin1Char('/') + QLatin1String(kMovePrefix) + QString::number(::getpid()) + QLatin1Char('-') +
           QString::number(QRandomGenerator::global()->generate64(), 36);
}

bool is_stale_move_temporary(const char* name) {
    const std::size_t prefix = sizeof(kMovePrefix) - 1;
    if (std::strncmp(name, kMovePrefix, prefix) != 0)
        return false;
    // <process id>-<random>, the id in decimal, the random part in base 36.
    const char* p = name + prefix;
    long long pid = 0;
    const char* digits = p;
    while (*p >= '0' && *p <= '9' && p - digits < 10)
        pid = pid * 10 + (*p++ - '0');
    if (p == digits || *p != '-' || pid <= 0 || pid > 0x7fffffff)
        return false;
    const char* random = ++p;
    while (is_base36(*p))
        ++p;
    if (p == random || *p != '\0' || p - random > 13)
        return false;
    return !process_exists(pid_t(pid));
}

}  // namespace kitvane
