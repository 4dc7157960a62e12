#pragma once

#include "platform/file_system.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <utility>

namespace kitvane::test {

// The real file system with single steps made to fail: the n-th call of a step (counted from 1)
// returns the given error number without doing anything, except that a failing copy may first
// leave half of the file at its target, as a copy cut off by a full disk would.
class FaultyFileSystem final : public FileSystem {
public:
    enum class Step { Rename, Copy, Remove, Trash, SyncFolder, Link, SyncFile };

    void fail(Step step, int call, int error) { faults_[{step, call}] = error; }
    // A failing copy leaves half of the source's bytes at the target.
    bool copy_leaves_half = false;
    // With it, the user's real trash (as the environment names it) takes deleted and replaced
    // files; without it, a trash folder of this object's own does, and `trashed` says where each
    // went.
    bool use_trash = false;
    // Called by a real copy after each piece it copied, with the bytes copied so far: another
    // program at work while the copy runs (copy_file in file_system.h).
    CopyProgress during_copy;
    // Called before each step does its work (or fails): another program at work between two
    // steps of a move.
    std::function<void(Step)> before_step;

    int rename(const QString& from, const QString& to) override;
    int copy(const QString& from, const QString& to, const CopyWatch& watch = {}) override;
    int remove(const QString& path) override;
    int move_to_trash(const QString& path, QString* in_trash = nullptr) override;
    int sync_folder(const QString& folder) override;
    int make_link(const QString& link_text, const QString& at) override;
    int sync_file(const QString& path) override;
    // Asked on a thread of its own: it is not counted among the calls, and `during_folder_check`
    // (called there first, when set) can hold it up as a network folder that no longer answers
    // would.
    bool is_folder(const QString& path) override;
    std::function<void(const QString& path)> during_folder_check;
    // Where not 0, no read lease is had on any file, for this reason (EINVAL: a file system
    // without leases; EACCES: another user's file). Leases are not counted among the calls.
    int lease_refused = 0;
    ReadLease lease_for_reading(const QString& path) override;

    // Every call, as "rename <from> <to>", "copy <from> <to>", "remove <path>", "trash <path>",
    // "sync <folder>", "link <text> <at>",
    // "syncfile <path>".
    QStringList calls;
    // Where each file this object's own trash took lies now, in order.
    QStringList trashed;

private:
    // The error for this call of step, or 0 to let it through.
    int fault(Step step);

    std::map<std::pair<Step, int>, int> faults_;
    std::map<Step, int> counts_;
    SystemFileSystem real_;
    QTemporaryDir own_trash_;
};

}  // namespace kitvane::test
