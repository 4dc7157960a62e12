/*
 * Writes, compares and deletes the small files of the program folder. Each write goes through
 * write_records() and then written(), which puts the place's problem in front of a plain write
 * error. Comparing and writing the info folder both start from a single text record, so the two
 * must change together.
 */
#include "settings/program_files.h"
#include "platform/file_path.h"

#include "platform/file_errors.h"
#include "platform/replacement_file.h"
#include "records/record_writer.h"

#include <QCoreApplication>
#include <cerrno>

namespace kitvane {

namespace {

Status delete_file(const QString& path, FileSystem& fs) {
    if (const int error = fs.remove(path); error != 0)
        return Status::failure(describe_errno(QStringLiteral("delete"), path, error));
    return Status::success();
}

}  // namespace

// The parameter has been moved from by the time the default is built, so that reads folder_, which
// must stay declared before default_info_folder_. Joining an empty name gives the path its closing
// separator. The clock is kept by reference and must outlive this object.
ProgramFiles::ProgramFiles(ProgramFolder folder, const Clock& clock)
    : folder_(std::move(folder)), default_info_folder_(FilePath(folder_.path()).joined(QString()).text()), clock_(clock) {}

ProgramFiles::ProgramFiles(const ProgramPlace& place, const Clock& clock)
    : folder_(place.folder), default_info_folder_(place.default_info_folder), place_problem_(place.problem),
      clock_(clock) {}

Status ProgramFiles::write_info_folder(const QString& text, Durable durable) const {
    return written(write_records(info_folder_file(), {{RecordValue::text(text)}}, durable));
}

bool ProgramFiles::holds_info_folder(const QString& text) const {
    // With a place problem the answer is false even if the contents match, because true also
    // promises that the file could be written.
    if (!place_problem_.ok())
        return false;
    // Compared piece by piece as it is encoded: a huge text is not encoded whole a second time.
    SameContents stored(info_folder_file());
    const RecordValue record[] = {RecordValue::text(text)};
    // Matching pieces alone would not tell a file that goes on after the record; the second test
    // is for that.
    return RecordWriter::encode(record, [&stored](QByteArrayView piece) { return stored.take(piece); }) &&
           stored.holds_all();
}

Status ProgramFiles::write_last_profile(const QString& profile_path) const {
    return written(
        write_records(last_profile_file(), {{RecordValue::date(clock_.today()), RecordValue::text(profile_path)}}));
}

// The marker takes the path's place in an ordinary dated record, so start_up() reads it like any
// other and then compares the text.
Status ProgramFiles::write_first_run_record() const { return write_last_profile(kFirstRunMarker); }

ProgramFiles::RemoveResult ProgramFiles::remove_all_files(const QString& info_folder_text, FileSystem& fs) const {
    // For this file and the next, a missing file counts as a failure and ends the removal. What
    // was deleted before a failure stays deleted.
    if (Status removed = delete_file(info_folder_file(), fs); !removed)
        return {removed, {}};
    if (Status removed = delete_file(last_profile_file(), fs); !removed)
        return {removed, {}};
    // The list exists only once it has been used, so here ENOENT is no failure.
    if (const int error = fs.remove(deleted_list_file()); error != 0 && error != ENOENT)
        return {Status::failure(describe_errno(QStringLiteral("delete"), deleted_list_file(), error)), {}};
    return {Status::success(),
            QCoreApplication::translate("kitvane", "Removed Files KVSET.KVD and KITVANEUSRD.DAT. You must delete addon info files "
                           "manually in ") + info_folder_text};
}

}  // namespace kitvane
