#pragma once

#include "platform/status.h"
#include "settings/program_files.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace kitvane {

// The deleted add-ons list: add-ons the user deleted and said not to want again, each with the
// day it was deleted, so that a later install or activate of the same file name can warn.
//
// It is a record file beside the program's other files (ProgramFiles::deleted_list_file), one
// record per add-on: its file name as a Text and the day as a Date. Every call reads the file
// afresh and every change rewrites it whole; a missing or unreadable file is an empty list.
class DeletedAddons {
public:
    struct Entry {
        QString name;
        QDate deleted;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    explicit DeletedAddons(const ProgramFiles& files) : files_(files) {}

    // The list as stored, in the order of the file.
    std::vector<Entry> entries() const;
    // The day `name` was put on the list, or nothing when it is not on it. Names are compared
    // exactly, as file names are.
    std::optional<QDate> deleted_on(const QString& name) const;

    // Puts `name` on the list with today's date; a name already there takes the new date.
    Status add(const QString& name) const;
    // Takes `name` off the list. A name that is not on it writes nothing.
    Status remove(const QString& name) const;

private:
    Status write(const std::vector<Entry>& entries) const;

    const ProgramFiles& files_;
};

}  // namespace kitvane
