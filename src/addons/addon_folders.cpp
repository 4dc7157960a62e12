/*
 * Deletes one add-on file and then drops its name from the lists in memory, so neither folder is
 * read again, and points both lists at the folders the settings hold for a type. The lists and
 * settings are references, so they must outlive this object.
 */
#include "addons/addon_folders.h"
#include "platform/file_path.h"

#include "addons/move_file.h"
#include "platform/file_errors.h"
#include "platform/path_bytes.h"
#include "platform/program_folder.h"

#include <QCoreApplication>
#include <cerrno>

namespace kitvane {

AddonFolders::AddonFolders(AddonList& active, AddonList& disabled, const Settings& settings, FileSystem& fs)
    : active_(active), disabled_(disabled), settings_(settings), fs_(fs) {}

Outcome AddonFolders::delete_addon(Side side, const QString& name, bool for_good, QString* in_trash) {
    AddonList& own = list(side);
    if (own.folder().isEmpty())
        return Outcome::because(Outcome::Kind::NoFolder);
    if (name.isEmpty())
        return Outcome::because(Outcome::Kind::NothingSelected);
    const QString path = FilePath(own.folder()).joined(name).text();
    if (for_good) {
        if (Status deleted = delete_addon_file_for_good(path, fs_); !deleted)
            return Outcome::failed(std::move(deleted));
    } else {
        DeleteResult deleted = delete_addon_file(path, fs_);
        // Tested before the status, so that a refusal by the trash reaches the window as its own
        // outcome and not as a plain failure.
        if (deleted.trash_refused != 0)
            return Outcome::trash_refused(shown_text(name), deleted.trash_refused == ENOTSUP
                                                                ? QCoreApplication::translate("kitvane", "there is no trash for this user")
                                                                : describe_reason(deleted.trash_refused));
        if (!deleted.status)
            return Outcome::failed(std::move(deleted.status));
        // Written only after a move to the trash; a delete for good leaves the caller's string
        // untouched.
        if (in_trash)
            *in_trash = deleted.in_trash;
    }
    own.take(name);
    // The other list may show the same folder.
    AddonList& other = list(other_side(side));
    // Compares the folders themselves, not their path texts; take() ignores a name the list lacks.
    if (state_of(other.folder()).same_file_as(state_of(own.folder())))
        other.take(name);
    return Outcome::done();
}

// Showing the same type again rereads its folders, because set_folder refreshes on an unchanged
// path.
void AddonFolders::show_type_folders(int n) {
    if (n < 1 || n > kTypeCount)
        return;
    (void)active_.set_folder(settings_.type(n).folder);
    (void)disabled_.set_folder(settings_.disabled_path());
}

}  // namespace kitvane
