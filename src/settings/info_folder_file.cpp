/*
 * Splits a save in two: write() replaces the file's text at once through files_, and sync_now()
 * later brings it to the disk through fs_. The unsynced_ flag joins them, set by a write that
 * succeeded and cleared by the sync. The single-shot timer, the destructor or a direct caller runs
 * sync_now(). Both references must outlive this object, since its destructor may still use them.
 */
#include "settings/info_folder_file.h"

#include "platform/file_errors.h"
#include "platform/file_path.h"

#include <cerrno>

namespace kitvane {

InfoFolderFile::InfoFolderFile(const ProgramFiles& files, FileSystem& fs, QObject* parent)
    : QObject(parent), files_(files), fs_(fs) {
    pause_.setSingleShot(true);
    pause_.setInterval(kPause);
    connect(&pause_, &QTimer::timeout, this, [this] { (void)sync_now(); });
}

InfoFolderFile::~InfoFolderFile() {
    if (unsynced_) {
        const QSignalBlocker quiet(this);  // nobody is left to tell
        (void)sync_now();
    }
}

Status InfoFolderFile::write(const QString& text) {
    Status written = files_.write_info_folder(text, Durable::Later);
    if (written) {
        unsynced_ = true;
        pause_.start();  // again from the start at every change
    }
    return written;
}

Status InfoFolderFile::sync_now() {
    pause_.stop();
    if (!unsynced_)
        return Status::success();
    // Cleared before the attempt, whatever its outcome: after a failure sync_pending() stays false
    // until the next successful write().
    unsynced_ = false;
    const QString path = files_.info_folder_file();
    int error = fs_.sync_file(path);
    if (error == 0)
        error = fs_.sync_folder(FilePath(path).folder().text());  // the rename that put it there
    if (error == 0 || error == ENOENT)
        return Status::success();  // ENOENT: deleted since (Remove All Files)
    Status failed = Status::failure(describe_errno(QStringLiteral("save"), path, error));
    Q_EMIT sync_failed(failed.message());
    return failed;
}

}  // namespace kitvane
