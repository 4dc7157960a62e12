#pragma once

#include "platform/status.h"
#include "settings/settings.h"

namespace kitvane {

// A settings profile: seven records of Texts (application path; disabled path; game name; then
// name and folder of each of the four types).
Status write_profile(const Settings& settings, const QString& path);

struct ProfileRead {
    SettingsValues values;  // each value as text; one that could not be read is empty
    bool all_succeeded = false;
    QString failure;  // the first failure, in plain words
    // The file is there but could not be read (no permission, an I/O error); failure says why.
    bool unreadable = false;
};

// Attempts every read even after one failed, so that what can be read is read.
ProfileRead read_profile(const QString& path);

}  // namespace kitvane
