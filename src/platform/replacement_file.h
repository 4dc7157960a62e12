#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace kitvane {

// Whether a file put in place is synced to the disk before it is: Now, or Later, where the caller
// syncs it itself once a run of quick changes pauses (FileSystem::sync_file) and a crash in
// between may leave the file as it was before the run, but never a part of it.
enum class Durable { Now, Later };

// A new file written beside the file it replaces and put in its place by commit(): the target
// holds either its old contents or the whole new ones, never a part, also when the program is
// killed half way. The new file lies in the target's folder under a short hidden name of its
// own, ".kitvane-save-<process id>-<random>" (temporary_files.h), so that a target whose name is
// as long as the file system allows can still be replaced, the add-on lists never show it, and a
// file left by a save killed half way is known and removed later. The first save into a folder
// in a run removes such files there. commit() syncs the new file to the disk once, then renames
// it over the target; a link at the target is followed, as the file it names is the one
// replaced.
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
    // Syncs (unless Later), closes and renames. The new file is gone afterwards, whatever the
    // result.
    int commit(Durable durable = Durable::Now);
    // Deletes the new file; the target stays as it was.
    void discard();
    bool is_open() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    QByteArray temp_;
    QByteArray target_;
};

// Whether replacing the file at `path` would leave it as it is: whether it is a regular file that
// holds exactly the bytes handed in pieces, which need never be whole in memory, and that this
// user may replace. A caller may then leave the replacement out without hiding a failure it
// would have met. take() each piece in order; holds_all() then says whether the file held them
// all and nothing more.
class SameContents {
public:
    explicit SameContents(const QString& path);
    ~SameContents();
    SameContents(const SameContents&) = delete;
    SameContents& operator=(const SameContents&) = delete;

    // False as soon as the file differs.
    bool take(QByteArrayView piece);
    bool holds_all();

private:
    int fd_ = -1;
    bool same_ = false;
    QByteArray chunk_;
};

}  // namespace kitvane
