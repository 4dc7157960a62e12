/*
 * Writes a settings profile as seven records and reads it back in the same fixed order. Writing
 * stops at the first failure, while reading goes on through all the records, even when the file
 * did not open. The texts come back in SettingsField order, ready for Settings::set_from().
 */
#include "settings/profile.h"

#include "platform/file_system.h"
#include "records/record_reader.h"
#include "records/record_writer.h"

#include <vector>

namespace kitvane {

namespace {
RecordValue text_of(const Settings& s, SettingsField f) { return RecordValue::text(s.get(f)); }
}  // namespace

Status write_profile(const Settings& settings, const QString& path) {
    RecordWriter writer;
    if (Status opened = writer.open(path); !opened)
        return opened;
    Status written = writer.write({text_of(settings, SettingsField::ApplicationPath)});
    if (written)
        written = writer.write({text_of(settings, SettingsField::DisabledPath)});
    if (written)
        written = writer.write({text_of(settings, SettingsField::GameName)});
    for (int n = 1; written && n <= kTypeCount; ++n)
        written = writer.write({text_of(settings, Settings::name_field(n)), text_of(settings, Settings::folder_field(n))});
    if (!written) {
        (void)writer.close();
        return written;
    }
    // Closing can fail too, so its status is the result of the whole write.
    return writer.close();
}

ProfileRead read_profile(const QString& path) {
    ProfileRead result;
    result.all_succeeded = true;
    auto note = [&result](const Status& status) {
        if (!status && result.all_succeeded) {
            result.all_succeeded = false;
            result.failure = status.message();
        }
    };

    RecordReader reader;
    if (Status opened = reader.open(path); !opened) {
        note(opened);
        // A profile that is simply missing is a failure but not unreadable.
        result.unreadable = state_of(path).exists;
    }
    // Texts per record: 1 + 1 + 1 + 2 + 2 + 2 + 2 = 11, one for each slot of result.values. It
    // must match the records of write_profile(). The filling also counts on read() handing back n
    // values when it fails, or later texts would land in the wrong fields.
    constexpr int kReadSizes[] = {1, 1, 1, 2, 2, 2, 2};
    std::size_t next = 0;
    std::vector<RecordValue> values;
    for (const int n : kReadSizes) {
        note(reader.read(n, values));
        for (const RecordValue& value : values)
            result.values[next++] = value.as_text();
    }
    // An error of the file itself replaces whatever message note() kept first.
    if (reader.read_failed()) {
        result.unreadable = true;
        result.failure = reader.read_error();
    }
    reader.close();
    return result;
}

}  // namespace kitvane
