#include "support/faulty_file_system.h"

#include <QFile>

#include <cerrno>

namespace kitvane::test {

int FaultyFileSystem::fault(Step step) {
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

int FaultyFileSystem::copy(const QString& from, const QString& to) {
    calls.push_back(QStringLiteral("copy %1 %2").arg(from, to));
    if (const int error = fault(Step::Copy)) {
        if (copy_leaves_half) {
            QFile in(from);
            QFile out(to);
            if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::NewOnly))
                out.write(in.read(in.size() / 2));
        }
        return error;
    }
    return real_.copy(from, to);
}

int FaultyFileSystem::remove(const QString& path) {
    calls.push_back(QStringLiteral("remove %1").arg(path));
    if (const int error = fault(Step::Remove))
        return error;
    return real_.remove(path);
}

int FaultyFileSystem::move_to_trash(const QString& path) {
    calls.push_back(QStringLiteral("trash %1").arg(path));
    if (const int error = fault(Step::Trash))
        return error;
    return use_trash ? real_.move_to_trash(path) : ENOTSUP;
}

int FaultyFileSystem::sync_folder(const QString& folder) {
    calls.push_back(QStringLiteral("sync %1").arg(folder));
    if (const int error = fault(Step::SyncFolder))
        return error;
    return real_.sync_folder(folder);
}

}  // namespace kitvane::test
