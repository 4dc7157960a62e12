#pragma once

#include <QByteArrayView>
#include <QString>

namespace kitvane {

// A new file written beside the file it replaces and put in its place by commit(): the target
// holds either its old contents or the whole new ones, never a part, also when the program is
// killed half way. The new file lies in the target's folder under a short hidden name of its
// own, ".kitvane-save-" and six characters, so that a target whose name is as long as the file
// system allows can still be replaced, and the add-on lists never show it. commit() syncs the
// new file to the disk once, then renames it over the target; a link at the target is
// followed, as the file it names is the one replaced.
//
// Each step returns 0 or the system's error number.
class ReplacementFile {
public:
    ReplacementFile() = default;
    ~ReplacementFile();  // an uncommitted file is discarded
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Creates the new file beside `path`. An existing target keeps its permissions; one that
    // the user may not write is not replaced (EACCES).
    int open(const QString& path);
    int write(QByteArrayView bytes);
    // Syncs, closes and renames. The new file is gone afterwards, whatever the result.
    int commit();
    // Deletes the new file; the target stays as it was.
    void discard();
    bool is_open() const { return fd_ >= 0; }

    // The hidden name pattern of new files that were never committed (a program killed while
    // writing leaves them).
    static bool is_replacement_name(QStringView name);

private:
    int fd_ = -1;
    QByteArray temp_;
    QByteArray target_;
};

}  // namespace kitvane
