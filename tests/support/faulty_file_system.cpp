/*
 * Wraps the real file system so that chosen calls fail. Each counted step first logs itself in
 * `calls`, then asks fault(), and does its work only when that gives 0, so failed calls are logged
 * and counted too. Leases and folder checks go round both the log and the counts.
 */
#include "support/faulty_file_system.h"

#include "platform/path_bytes.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace kitvane::test {

// Each step has its own count. After fail(Step::Rename, 2, EIO) the first rename goes through, the
// second returns EIO and the third goes through again, however many copies come between.
int FaultyFileSystem::fault(Step step) {
    if (before_step)
        before_step(step);
    const int call = ++counts_[step];
    const auto found = faults_.find({step, call});
    return found == faults_.end() ? 0 : found->second;
}

int FaultyFileSystem::rename(const QString& from, const QString& to) {
    calls.push_back(QStringLiteral("rename %1 %2").arg(from, to));
    if (const int error = fault(Step::Rename))
        return error;
    return real_.rename(from, to);
}

int FaultyFileSystem::copy(const QString& from, const QString& to, const CopyWatch& watch) {
    calls.push_back(QStringLiteral("copy %1 %2").arg(from, to));
    if (const int error = fault(Step::Copy)) {
        if (copy_leaves_half) {
            QFile in(from);
            // NewOnly refuses a target that already exists, so its bytes stay as they were. A
            // source of 5 bytes leaves 2.
            QFile out(to);
            if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::NewOnly))
                out.write(in.read(in.size() / 2));
        }
        return error;
    }
    return copy_file(from, to, during_copy, watch);
}

int FaultyFileSystem::remove(const QString& path) {
    calls.push_back(QStringLiteral("remove %1").arg(path));
    if (const int error = fault(Step::Remove))
        return error;
    return real_.remove(path);
}

int FaultyFileSystem::move_to_trash(const QString& path, QString* in_trash) {
    calls.push_back(QStringLiteral("trash %1").arg(path));
    if (const int error = fault(Step::Trash))
        return error;
    if (use_trash)
        return real_.move_to_trash(path, in_trash);
    if (!own_trash_.isValid())
        return ENOTSUP;
    // A name of its own for each file taken, whatever its name was.
    const QString place = own_trash_.path() + QStringLiteral("/%1").arg(trashed.size() + 1);
    if (::rename(path_bytes(path).constData(), path_bytes(place).constData()) != 0) {
        // A rename can't cross file systems, and the temporary folder may be on another one than
        // the file. Only then is the file copied and its source unlinked; other errors go straight
        // back.
        if (errno != EXDEV)
            return errno;
        if (const int copied = copy_file(path, place); copied != 0)
            return copied;
        if (::unlink(path_bytes(path).constData()) != 0) {
            // errno is kept first because the second unlink may change it. Removing the copy
            // leaves the file just at its old path, as a failed move should.
            const int error = errno;
            ::unlink(path_bytes(place).constData());
            return error;
        }
    }
    trashed.push_back(place);
    if (in_trash)
        *in_trash = place;
    return 0;
}

int FaultyFileSystem::sync_folder(const QString& folder) {
    calls.push_back(QStringLiteral("sync %1").arg(folder));
    if (const int error = fault(Step::SyncFolder))
        return error;
    return real_.sync_folder(folder);
}

int FaultyFileSystem::make_link(const QString& link_text, const QString& at) {
    calls.push_back(QStringLiteral("link %1 %2").arg(link_text, at));
    if (const int error = fault(Step::Link))
        return error;
    return real_.make_link(link_text, at);
}

}  // namespace kitvane::test

namespace kitvane::test {

int FaultyFileSystem::sync_file(const QString& path) {
    calls.push_back(QStringLiteral("syncfile %1").arg(path));
    if (const int error = fault(Step::SyncFile))
        return error;
    return real_.sync_file(path);
}

ReadLease FaultyFileSystem::lease_for_reading(const QString& path) {
    return lease_refused != 0 ? ReadLease::refused(lease_refused) : real_.lease_for_reading(path);
}

bool FaultyFileSystem::is_folder(const QString& path) {
    if (during_folder_check)
        during_folder_check(path);
    return real_.is_folder(path);
}

}  // namespace kitvane::test
