/*
 * Drops capabilities from the calling thread's effective set and puts them back on destruction.
 * Both happen through capset, which acts on the calling thread, so the object must be destroyed on
 * the thread that made it.
 */
#include "support/permission_checks.h"

#include <cerrno>
#include <cstring>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kitvane::test {

namespace {

// Both bits are below 32, so they lie in data[0]; version 3 of the call spreads the sets over two
// elements.
constexpr unsigned int kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool get_caps(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool set_caps(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

ScopedPermissionChecks::ScopedPermissionChecks() {
    __user_cap_data_struct data[2]{};
    if (!get_caps(data)) {
        reason_ = QStringLiteral("cannot read the thread's capabilities: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    saved_effective_ = data[0].effective;
    if ((data[0].effective & kOverrides) == 0) {
        active_ = true;  // permissions are checked already
        return;
    }
    // The permitted set is left alone: without it the destructor could not raise these bits again.
    data[0].effective &= ~kOverrides;
    if (!set_caps(data)) {
        reason_ = QStringLiteral("cannot drop the file-permission capabilities: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    dropped_ = true;
    active_ = true;
}

ScopedPermissionChecks::~ScopedPermissionChecks() {
    if (!dropped_)
        return;
    __user_cap_data_struct data[2]{};
    if (get_caps(data)) {
        data[0].effective = saved_effective_;
        (void)set_caps(data);
    }
}

}  // namespace kitvane::test
