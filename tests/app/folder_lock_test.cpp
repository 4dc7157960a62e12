// The lock that keeps one running copy per folder of program files: one holder at a time, let go
// with its holder however that ends, and none where the folder takes no file.
#include "app/folder_lock.h"
#include "support/case_name.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

#include <QFile>
#include <QLockFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>

namespace kitvane {
namespace {

using Result = FolderLock::Result;
using test::TempFolder;

// Who had the lock, or what is at its place, before this process asks for it.
enum class Before {
    Nobody,
    HolderInThisProcess,     // another lock on the same file, still held
    HolderLetGo,             // another lock on the same file, destroyed
    OlderCopyStillRunning,   // a QLockFile on it, as a copy of an earlier version takes
    CopyThatDied,            // a child process that took it and ended without letting go
    LeftoverFile,            // a lock file of any content, held by nobody
    ReadOnlyFolder,
    MissingFolder,
};

struct LockCase {
    std::string name;
    Before before;
    Result expected;
};

class FolderLockTest : public ::testing::TestWithParam<LockCase> {};

TEST_P(FolderLockTest, TakesTheLockWhereNobodyHoldsIt) {
    TempFolder dir;
    QString folder = dir.path();
    std::unique_ptr<FolderLock> other;
    std::unique_ptr<QLockFile> older;
    switch (GetParam().before) {
    case Before::Nobody:
        break;
    case Before::HolderInThisProcess:
    case Before::HolderLetGo:
        other = std::make_unique<FolderLock>(dir.file(".kitvane.lock"));
        ASSERT_EQ(other->try_lock(), Result::Taken);
        if (GetParam().before == Before::HolderLetGo)
            other.reset();
        break;
    case Before::OlderCopyStillRunning:
        older = std::make_unique<QLockFile>(dir.file(".kitvane.lock"));
        ASSERT_TRUE(older->tryLock(0));
        break;
    case Before::CopyThatDied: {
        const QString path = dir.file(".kitvane.lock");
        const std::optional<int> died = test::run_in_child([&] {
            FolderLock lock(path);
            if (lock.try_lock() != Result::Taken)
                return 1;
            ::_exit(0);  // no clean-up, as after a kill
        });
        ASSERT_EQ(died, 0);
        ASSERT_TRUE(QFile::exists(path));
        break;
    }
    case Before::LeftoverFile:
        dir.write(QStringLiteral(".kitvane.lock"), "12345\nkitvane\nsomewhere\n");
        break;
    case Before::ReadOnlyFolder:
        if (::geteuid() == 0)
            GTEST_SKIP() << "the superuser writes into a read-only folder";
        folder = dir.make_folder(QStringLiteral("read-only"));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        break;
    case Before::MissingFolder:
        folder = dir.file(QStringLiteral("not-there"));
        break;
    }

    FolderLock lock(folder + QStringLiteral("/.kitvane.lock"));
    EXPECT_EQ(lock.try_lock(), GetParam().expected);
    EXPECT_EQ(lock.held(), GetParam().expected == Result::Taken);
    // Asked again, the same answer: a holder keeps it, and nobody else gets it meanwhile.
    EXPECT_EQ(lock.try_lock(), GetParam().expected);
    if (GetParam().expected == Result::Taken) {
        FolderLock later(folder + QStringLiteral("/.kitvane.lock"));
        EXPECT_EQ(later.try_lock(), Result::HeldElsewhere);
    }
    EXPECT_EQ(QFile::exists(folder + QStringLiteral("/.kitvane.lock")), GetParam().expected != Result::Unavailable);
    if (GetParam().before == Before::ReadOnlyFolder)
        ::chmod(QFile::encodeName(folder).constData(), 0755);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderLockTest,
    ::testing::Values(LockCase{"Nobody", Before::Nobody, Result::Taken},
                      LockCase{"HolderInThisProcess", Before::HolderInThisProcess, Result::HeldElsewhere},
                      LockCase{"HolderLetGo", Before::HolderLetGo, Result::Taken},
                      LockCase{"OlderCopyStillRunning", Before::OlderCopyStillRunning, Result::HeldElsewhere},
                      LockCase{"CopyThatDied", Before::CopyThatDied, Result::Taken},
                      LockCase{"LeftoverFile", Before::LeftoverFile, Result::Taken},
                      LockCase{"ReadOnlyFolder", Before::ReadOnlyFolder, Result::Unavailable},
                      LockCase{"MissingFolder", Before::MissingFolder, Result::Unavailable}),
    test::CaseName());

}  // namespace
}  // namespace kitvane
