#pragma once

#include <QString>

namespace kitvane::test {

// Root reads and writes every file whatever its permissions, and CI runs the tests as root.
// While this lives, the calling thread does without the two capabilities that let it
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH), so that a file of mode 0200 really cannot be read,
// as for any user. Other threads keep theirs. Where the thread has neither, nothing changes.
class ScopedPermissionChecks {
public:
    ScopedPermissionChecks();
    ~ScopedPermissionChecks();
    ScopedPermissionChecks(const ScopedPermissionChecks&) = delete;
    ScopedPermissionChecks& operator=(const ScopedPermissionChecks&) = delete;

    // Whether permissions are checked now; reason() says why not.
    bool active() const { return active_; }
    const QString& reason() const { return reason_; }

private:
    bool active_ = false;
    bool dropped_ = false;
    unsigned int saved_effective_ = 0;
    QString reason_;
};

}  // namespace kitvane::test
