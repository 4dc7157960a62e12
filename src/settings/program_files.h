#pragma once

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/program_folder.h"
#include "platform/replacement_file.h"
#include "platform/status.h"

#include <QString>
#include <QStringList>

namespace kitvane {

inline const QString kInfoFolderFileName = QStringLiteral("KVSET.KVD");
inline const QString kLastProfileFileName = QStringLiteral("KitvaneUSRD.Dat");
inline const QString kDeletedListFileName = QStringLiteral("KitvaneDELD.Dat");
// The folder of the moves onto another disk in flight (MoveJournal).
inline const QString kMovesInFlightFolderName = QStringLiteral("KitvaneMOVES");
// Stands where a profile path would be in the record written on a first run; names no file.
inline const QString kFirstRunMarker = QStringLiteral("J");

// The small files kept in the program folder: KVSET.KVD holds the info folder text,
// KitvaneUSRD.Dat the date and path of the last settings profile, and KitvaneDELD.Dat, once the
// user has put an add-on on it, the deleted add-ons list.
class ProgramFiles {
public:
    // Files in the given folder; a first run offers that folder as the info folder.
    ProgramFiles(ProgramFolder folder, const Clock& clock);
    // Files where the program's place puts them, offering the place's info folder. Where the
    // place's folder could not be made or written, a write that fails reports the place's
    // problem, which names the folder and why: the program says so at its start, when the info
    // folder field is first filled and KVSET.KVD written, and then goes on.
    ProgramFiles(const ProgramPlace& place, const Clock& clock);

    // The names of both files, whose presence beside the binary keeps the program portable.
    static QStringList names() { return {kInfoFolderFileName, kLastProfileFileName}; }

    const ProgramFolder& folder() const { return folder_; }
    const Clock& clock() const { return clock_; }
    QString info_folder_file() const { return folder_.file(kInfoFolderFileName); }
    QString last_profile_file() const { return folder_.file(kLastProfileFileName); }
    QString deleted_list_file() const { return folder_.file(kDeletedListFileName); }
    QString moves_in_flight_folder() const { return folder_.file(kMovesInFlightFolderName); }

    // The info folder a first run proposes, ending with a separator.
    const QString& default_info_folder() const { return default_info_folder_; }
    // Why the files cannot be kept where the program's place puts them; success where they can.
    const Status& place_problem() const { return place_problem_; }

    // Later leaves the sync to the caller (InfoFolderFile, which writes at every key).
    Status write_info_folder(const QString& text, Durable durable = Durable::Now) const;
    // Whether write_info_folder(text) would leave KVSET.KVD as it is: the file holds exactly
    // the record it would write, and could be written.
    bool holds_info_folder(const QString& text) const;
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
    Status written(Status status) const { return status.ok() || place_problem_.ok() ? status : place_problem_; }

    ProgramFolder folder_;
    QString default_info_folder_;
    Status place_problem_ = Status::success();
    const Clock& clock_;
};

}  // namespace kitvane
