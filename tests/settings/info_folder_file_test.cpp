// KVSET.KVD written at every change of the info folder text and synced once the changes pause.
#include "settings/info_folder_file.h"

#include "records/open_files.h"
#include "support/case_name.h"
#include "support/faulty_file_system.h"
#include "support/permission_checks.h"
#include "support/temp_folder.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>

namespace kitvane {
namespace {

using test::FaultyFileSystem;
using test::TempFolder;

class InfoFolderFileTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(open_record_files(), 0); }

    int syncs() const {
        return int(fs.calls.filter(QStringLiteral("syncfile ") + files.info_folder_file()).size());
    }

    TempFolder dir;
    FixedClock clock{QDate(2026, 12, 14)};
    ProgramFiles files{ProgramFolder(dir.path()), clock};
    FaultyFileSystem fs;
    std::unique_ptr<InfoFolderFile> file = std::make_unique<InfoFolderFile>(files, fs);
};

// However a run of changes ends, the file holds the newest text and is synced once.
class BurstTest;
struct BurstCase {
    std::string name;
    std::function<void(BurstTest&)> end;
};

class BurstTest : public InfoFolderFileTest, public ::testing::WithParamInterface<BurstCase> {
public:
    // Waits for the event loop to have run the pause's timer (the test never times the pause).
    void wait_for_the_pause() { ASSERT_TRUE(QTest::qWaitFor([this] { return !file->sync_pending(); }, 10000)); }
    void sync_now() { ASSERT_TRUE(file->sync_now()); }
    void end_the_file() { file.reset(); }
};

TEST_P(BurstTest, HoldsTheNewestTextAndIsSyncedOnce) {
    QString text;
    for (const QChar c : QStringLiteral("/home/me/info/")) {
        text += c;
        ASSERT_TRUE(file->write(text));
        EXPECT_EQ(dir.read("KVSET.KVD"), "\"" + text.toUtf8() + "\"\r\n");  // at every change
    }
    EXPECT_EQ(syncs(), 0);  // not at a change
    EXPECT_TRUE(file->sync_pending());

    GetParam().end(*this);

    EXPECT_EQ(syncs(), 1);
    EXPECT_EQ(dir.read("KVSET.KVD"), "\"/home/me/info/\"\r\n");
    EXPECT_TRUE(fs.calls.contains(QStringLiteral("sync ") + dir.path()));  // the rename that put it there
    if (file) {
        EXPECT_FALSE(file->sync_pending());
        ASSERT_TRUE(file->sync_now());  // nothing left to sync
        EXPECT_EQ(syncs(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, BurstTest,
                         ::testing::Values(BurstCase{"ThePause", &BurstTest::wait_for_the_pause},
                                           BurstCase{"SyncNow", &BurstTest::sync_now},
                                           BurstCase{"TheFileGoes", &BurstTest::end_the_file}),
                         test::CaseName());

TEST_F(InfoFolderFileTest, AFailedSyncIsReportedNamingTheFile) {
    fs.fail(FaultyFileSystem::Step::SyncFile, 1, EIO);
    QSignalSpy failed(file.get(), &InfoFolderFile::sync_failed);
    ASSERT_TRUE(file->write("/info/"));
    const Status synced = file->sync_now();
    EXPECT_FALSE(synced);
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), synced.message());
    EXPECT_TRUE(synced.message().startsWith("Cannot save " + files.info_folder_file() + ": "))
        << synced.message().toStdString();
}

TEST_F(InfoFolderFileTest, AWriteThatFailsLeavesNothingToSync) {
    const QString folder = dir.path();
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    Status written = Status::success();
    {
        test::ScopedPermissionChecks checks;
        if (checks.active())
            written = file->write("/info/");
    }
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    if (written)
        GTEST_SKIP() << "the folder could be written all the same";
    EXPECT_TRUE(written.message().contains("KVSET.KVD")) << written.message().toStdString();
    EXPECT_FALSE(file->sync_pending());
    EXPECT_EQ(syncs(), 0);
}

// Remove All Files deleted it since: nothing to sync, and nothing to report.
TEST_F(InfoFolderFileTest, AFileDeletedBeforeItsSyncIsNoFailure) {
    QSignalSpy failed(file.get(), &InfoFolderFile::sync_failed);
    ASSERT_TRUE(file->write("/info/"));
    ASSERT_TRUE(QFile::remove(files.info_folder_file()));
    EXPECT_TRUE(file->sync_now());
    EXPECT_TRUE(failed.isEmpty());
}

}  // namespace
}  // namespace kitvane
