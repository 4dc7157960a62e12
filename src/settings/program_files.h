#pragma once

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/program_folder.h"
#include "platform/status.h"

#include <QString>

namespace kitvane {

inline const QString kInfoFolderFileName = QStringLiteral("KVSET.KVD");
inline const QString kLastProfileFileName = QStringLiteral("KitvaneUSRD.Dat");
inline const QString kDeletedListFileName = QStringLiteral("KitvaneDELD.Dat");
// Stands where a profile path would be in the record written on a first run; names no file.
inline const QString kFirstRunMarker = QStringLiteral("J");

// The small files kept in the program folder: KVSET.KVD holds the info folder text,
// KitvaneUSRD.Dat the date and path of the last settings profile, and KitvaneDELD.Dat, once the
// user has put an add-on on it, the deleted add-ons list.
class ProgramFiles {
public:
    ProgramFiles(ProgramFolder folder, const Clock& clock) : folder_(std::move(folder)), clock_(clock) {}

    const ProgramFolder& folder() const { return folder_; }
    const Clock& clock() const { return clock_; }
    QString info_folder_file() const { return folder_.file(kInfoFolderFileName); }
    QString last_profile_file() const { return folder_.file(kLastProfileFileName); }
    QString deleted_list_file() const { return folder_.file(kDeletedListFileName); }

    // The info folder a first run proposes: the program folder followed by a separator.
    QString default_info_folder() const;

    Status write_info_folder(const QString& text) const;
    // Today's date and the path of the profile last saved or loaded.
    Status write_last_profile(const QString& profile_path) const;
    Status write_first_run_record() const;

    struct RemoveResult {
        Status status;
        QString message;  // shown after both files were removed
    };
    // Deletes both files, then the deleted add-ons list where there is one; stops at the first
    // that cannot be deleted.
    RemoveResult remove_all_files(const QString& info_folder_text, FileSystem& fs) const;

private:
    ProgramFolder folder_;
    const Clock& clock_;
};

}  // namespace kitvane
