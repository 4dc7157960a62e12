#include "settings/start_up.h"

#include "records/record_reader.h"
#include "settings/profile.h"

#include <vector>

namespace kitvane {

namespace {

// The profile path from KitvaneUSRD.Dat, or nothing when the file cannot be read.
std::optional<QString> read_last_profile(const ProgramFiles& files) {
    const std::optional<std::vector<RecordValue>> values = read_record_file(files.last_profile_file(), 2);
    if (!values)
        return std::nullopt;
    return values->at(1).as_text();
}

QString read_info_folder(const ProgramFiles& files) {
    RecordReader reader;
    if (!reader.open(files.info_folder_file()))
        return QString();
    std::vector<RecordValue> values;
    (void)reader.read(1, values);
    reader.close();
    return values[0].as_text();
}

}  // namespace

StartUpResult start_up(const ProgramFiles& files, Settings& settings) {
    StartUpResult result;
    std::optional<QString> profile = read_last_profile(files);
    if (!profile) {
        if (files.write_first_run_record()) {
            result.first_run = true;
            return result;
        }
        // Where the record cannot be written, every start would be a first run again: the
        // program goes on as on the start after a first run, with nothing loaded.
        profile = kFirstRunMarker;
    }

    result.info_folder = read_info_folder(files);
    result.status_text = kWelcomeStatus;
    // The start-up takes whatever the profile gives: a field that cannot be read becomes empty.
    // The first-run marker names no profile, so it must not be looked up as a relative path.
    settings.set_from(*profile == kFirstRunMarker ? SettingsValues{} : read_profile(*profile).values);
    for (int n = 1; n <= kTypeCount; ++n)
        result.type_captions[std::size_t(n - 1)] = settings.type(n).name;
    result.launch_caption = QStringLiteral("Launch ") + settings.game_name();
    result.type_to_show = 1;
    return result;
}

}  // namespace kitvane
