#pragma once

#include "platform/file_system.h"
#include "platform/status.h"
#include "settings/program_files.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kitvane {

// The deleted add-ons list: add-ons the user deleted and said not to want again, each with the
// day it was deleted, so that a later install or activate of the same file name can warn.
//
// It is a record file beside the program's other files (ProgramFiles::deleted_list_file), one
// record per add-on: its file name as a Text of the name's exact bytes (a name that is not
// valid UTF-8 keeps them all; TextBytes::Exact) and the day as a Date. A lookup reads the file
// only when it changed on the disk since it was last read (another program, another copy of
// this one), and otherwise looks the name up in what was read then, however long the list; every
// change rewrites it whole. A missing or unreadable file is an empty list.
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
    // exactly, byte for byte, as file names are.
    std::optional<QDate> deleted_on(const QString& name) const;

    // Puts `name` on the list with today's date; a name already there takes the new date.
    Status add(const QString& name) const;
    // Takes `name` off the list. A name that is not on it writes nothing.
    Status remove(const QString& name) const;
    // The same for many names at once: one read and at most one write of the list.
    Status add(const QStringList& names) const;
    Status remove(const QStringList& names) const;

private:
    // The list read from the file as it is now.
    struct Read {
        std::vector<Entry> entries;
        Status status = Status::success();  // fails where a read failed half way: the file holds more
    };
    Read read() const;
    Status write(const std::vector<Entry>& entries) const;
    // The names and days as the file holds them now: read again only where the file changed.
    const QHash<QString, QDate>& names() const;
    void remember(const std::vector<Entry>& entries, const FileState& file) const;

    const ProgramFiles& files_;
    // Each name once, with the day of its first record.
    mutable QHash<QString, QDate> names_;
    mutable std::optional<FileState> names_read_from_;
};

}  // namespace kitvane
