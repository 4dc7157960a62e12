#pragma once

#include "platform/file_system.h"
#include "platform/status.h"
#include "settings/program_files.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

namespace kitvane {

// KVSET.KVD as the info folder field changes. Every text is written at once, whole, so that the
// file always holds the newest; but it is synced to the disk only once the changes pause (a key
// pressed costs a rename, not a wait for the disk), when sync_now() is called (the program's
// end) and when this object goes. A crash before the sync may leave the file holding an earlier
// text, never a part of one.
class InfoFolderFile : public QObject {
    Q_OBJECT
public:
    // How long the changes must pause before the file is synced.
    static constexpr std::chrono::milliseconds kPause{500};

    InfoFolderFile(const ProgramFiles& files, FileSystem& fs, QObject* parent = nullptr);
    ~InfoFolderFile() override;

    // Writes the text to KVSET.KVD; the sync follows once the changes pause.
    Status write(const QString& text);
    // Syncs what was written and is not synced yet; a failure is also reported by
    // sync_failed(). Nothing written, or the file deleted since, is nothing to sync.
    Status sync_now();
    bool sync_pending() const { return unsynced_; }

Q_SIGNALS:
    // The file could not be synced: the message names it and why.
    void sync_failed(const QString& message);

private:
    const ProgramFiles& files_;
    FileSystem& fs_;
    QTimer pause_;
    bool unsynced_ = false;
};

}  // namespace kitvane
