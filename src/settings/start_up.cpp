#include "settings/start_up.h"

#include "records/record_reader.h"
#include "settings/profile.h"

#include <QCoreApplication>

#include <vector>

namespace kitvane {

StartUpResult start_up(const ProgramFiles& files, Settings& settings) {
    StartUpResult result;
    const RecordFileRead last = read_record_file_checked(files.last_profile_file(), 2);
    std::optional<QString> profile;
    switch (last.result) {
    case RecordFileRead::Result::Read:
        profile = last.values.at(1).as_text();
        break;
    case RecordFileRead::Result::Unreadable:
        result.unreadable_files << last.failure;
        break;
    case RecordFileRead::Result::Missing:
    case RecordFileRead::Result::TooShort:
        if (files.write_first_run_record()) {
            result.first_run = true;
            return result;
        }
        // Where the record cannot be written, every start would be a first run again: the
        // program goes on as on the start after a first run, with nothing loaded.
        profile = kFirstRunMarker;
        break;
    }

    // A value that cannot be read gives the empty text.
    const RecordFileRead info = read_record_file_checked(files.info_folder_file(), 1);
    result.info_folder = info.values.at(0).as_text();
    if (info.result == RecordFileRead::Result::Unreadable) {
        result.unreadable_files << info.failure;
        result.info_folder_unreadable = true;
    }
    result.status_text = QCoreApplication::translate("kitvane", kWelcomeStatus.toUtf8().constData());
    // The start-up takes whatever the profile gives: a field that cannot be read becomes empty.
    // The first-run marker names no profile, so it must not be looked up as a relative path.
    if (profile && *profile != kFirstRunMarker) {
        const ProfileRead read = read_profile(*profile);
        if (read.unreadable)
            result.unreadable_files << read.failure;
        settings.set_from(read.values);
    } else {
        settings.set_from(SettingsValues{});
    }
    for (int n = 1; n <= kTypeCount; ++n)
        result.type_captions[std::size_t(n - 1)] = settings.type(n).name;
    result.launch_caption = QCoreApplication::translate("kitvane", "Launch %1").arg(settings.game_name());
    result.type_to_show = 1;
    return result;
}

}  // namespace kitvane
