#include "addons/deleted_addons.h"

#include "records/record_reader.h"
#include "records/record_writer.h"

#include <algorithm>

namespace kitvane {

std::vector<DeletedAddons::Entry> DeletedAddons::entries() const {
    std::vector<Entry> entries;
    RecordReader reader;
    if (!reader.open(files_.deleted_list_file()))
        return entries;
    std::vector<RecordValue> values;
    while (reader.read(2, values)) {
        const QString* name = values[0].text_value();
        const QDate* deleted = values[1].date_value();
        if (name && !name->isEmpty() && deleted)
            entries.push_back({*name, *deleted});
    }
    reader.close();
    return entries;
}

std::optional<QDate> DeletedAddons::deleted_on(const QString& name) const {
    for (const Entry& entry : entries()) {
        if (entry.name == name)
            return entry.deleted;
    }
    return std::nullopt;
}

Status DeletedAddons::add(const QString& name) const {
    std::vector<Entry> list = entries();
    const QDate today = files_.clock().today();
    const auto found = std::find_if(list.begin(), list.end(), [&name](const Entry& e) { return e.name == name; });
    if (found != list.end())
        found->deleted = today;
    else
        list.push_back({name, today});
    return write(list);
}

Status DeletedAddons::remove(const QString& name) const {
    std::vector<Entry> list = entries();
    const auto kept = std::remove_if(list.begin(), list.end(), [&name](const Entry& e) { return e.name == name; });
    if (kept == list.end())
        return Status::success();
    list.erase(kept, list.end());
    return write(list);
}

Status DeletedAddons::write(const std::vector<Entry>& entries) const {
    RecordWriter writer;
    if (Status opened = writer.open(files_.deleted_list_file()); !opened)
        return opened;
    for (const Entry& entry : entries) {
        if (Status written = writer.write({RecordValue::text(entry.name), RecordValue::date(entry.deleted)}); !written)
            return written;
    }
    return writer.close();
}

}  // namespace kitvane
