#include "addons/deleted_addons.h"

#include <QSet>

#include "records/record_reader.h"
#include "records/record_writer.h"

#include <algorithm>

namespace kitvane {

namespace {

// Whether the file now is the file `before` was taken of, unchanged; two missing files are
// the same.
bool same_file(const FileState& now, const FileState& before) {
    if (!now.exists || !before.exists)
        return !now.exists && !before.exists;
    return now.unchanged_since(before);
}

}  // namespace

DeletedAddons::Read DeletedAddons::read() const {
    Read read;
    RecordReader reader;
    if (!reader.open(files_.deleted_list_file()))
        return read;
    reader.set_text_bytes(TextBytes::Exact);
    std::vector<RecordValue> values;
    while (reader.read(2, values)) {
        const QString* name = values[0].text_value();
        const QDate* deleted = values[1].date_value();
        if (name && !name->isEmpty() && deleted)
            read.entries.push_back({*name, *deleted});
    }
    if (reader.read_failed())
        read.status = Status::failure(reader.read_error());
    reader.close();
    return read;
}

void DeletedAddons::remember(const std::vector<Entry>& entries, const FileState& file) const {
    names_.clear();
    names_.reserve(qsizetype(entries.size()));
    // The first record of a name counts: it is put in last.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        names_.insert(entry->name, entry->deleted);
    names_read_from_ = file;
}

std::vector<DeletedAddons::Entry> DeletedAddons::entries() const {
    const FileState file = state_of(files_.deleted_list_file());
    Read read = this->read();
    if (read.status)
        remember(read.entries, file);
    return std::move(read.entries);
}

const QHash<QString, QDate>& DeletedAddons::names() const {
    const FileState file = state_of(files_.deleted_list_file());
    if (names_read_from_ && same_file(file, *names_read_from_))
        return names_;
    // The state is taken before the read: a change while it reads is seen at the next lookup.
    const Read read = this->read();
    remember(read.entries, file);
    if (!read.status)
        names_read_from_.reset();  // a file that could not be read whole is read again next time
    return names_;
}

std::optional<QDate> DeletedAddons::deleted_on(const QString& name) const {
    const QHash<QString, QDate>& names = this->names();
    const auto found = names.constFind(name);
    if (found == names.constEnd())
        return std::nullopt;
    return *found;
}

Status DeletedAddons::add(const QString& name) const { return add(QStringList{name}); }

Status DeletedAddons::remove(const QString& name) const { return remove(QStringList{name}); }

Status DeletedAddons::add(const QStringList& names) const {
    if (names.isEmpty())
        return Status::success();
    Read read = this->read();
    // A list that could not be read whole is never written over with what could.
    if (!read.status)
        return read.status;
    std::vector<Entry>& list = read.entries;
    const QDate today = files_.clock().today();
    QHash<QString, qsizetype> at;
    for (qsizetype i = 0; i < qsizetype(list.size()); ++i)
        at.insert(list[std::size_t(i)].name, i);
    for (const QString& name : names) {
        const auto found = at.constFind(name);
        if (found != at.constEnd()) {
            list[std::size_t(*found)].deleted = today;
        } else {
            at.insert(name, qsizetype(list.size()));
            list.push_back({name, today});
        }
    }
    return write(list);
}

Status DeletedAddons::remove(const QStringList& names) const {
    // Most names are not on the list: the list as last read says so without a read.
    const QHash<QString, QDate>& listed = this->names();
    if (std::none_of(names.cbegin(), names.cend(), [&listed](const QString& name) { return listed.contains(name); }))
        return Status::success();
    Read read = this->read();
    if (!read.status)
        return read.status;
    const QSet<QString> gone(names.cbegin(), names.cend());
    std::vector<Entry>& list = read.entries;
    const auto kept = std::remove_if(list.begin(), list.end(), [&gone](const Entry& e) { return gone.contains(e.name); });
    if (kept == list.end())
        return Status::success();
    list.erase(kept, list.end());
    return write(list);
}

Status DeletedAddons::write(const std::vector<Entry>& entries) const {
    RecordWriter writer;
    if (Status opened = writer.open(files_.deleted_list_file(), TextBytes::Exact); !opened)
        return opened;
    for (const Entry& entry : entries) {
        if (Status written = writer.write({RecordValue::text(entry.name), RecordValue::date(entry.deleted)}); !written)
            return written;
    }
    if (Status closed = writer.close(); !closed)
        return closed;
    // What this object wrote is what the file holds: the next lookup need not read it.
    remember(entries, state_of(files_.deleted_list_file()));
    return Status::success();
}

}  // namespace kitvane
