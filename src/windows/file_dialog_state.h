#pragma once

#include "windows/dialogs.h"

#include <QString>

namespace kitvane {

// A file dialog that keeps what it was last given: the full path last chosen (empty at first)
// and its filter. A window keeps one for as long as it lives; a cancel leaves both as they were.
struct FileDialogState {
    QString file_name;
    QString filter;

    FileDialogRequest request(bool confirm_overwrite = false) const { return {file_name, filter, confirm_overwrite}; }
    // Takes the answer of a dialog just closed; every use after this one offers `next_filter`.
    void closed(const std::optional<QString>& answer, const QString& next_filter) {
        filter = next_filter;
        if (answer)
            file_name = *answer;
    }
};

}  // namespace kitvane
