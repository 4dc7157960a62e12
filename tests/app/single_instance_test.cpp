// One running copy per folder of program files, on real folders: a later copy hands its command
// line to the first, a lock left by a copy that died is taken over, and copies on different
// folders, or on a folder that takes no lock, each run.
#include "app/single_instance.h"
#include "later_copy.h"
#include "support/case_name.h"
#include "support/child_process.h"
#include "support/print_qt.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <unistd.h>

namespace kitvane {
namespace {

using Role = SingleInstance::Role;
using test::start_later;
using test::TempFolder;
using test::wait_for_activations;

TEST(SingleInstanceTest, TheFirstCopyGetsTheCommandLineOfEachLaterOne) {
    TempFolder dir;
    SingleInstance first(dir.path());
    ASSERT_EQ(first.start({"kitvane"}), Role::First);
    QSignalSpy spy(&first, &SingleInstance::activation_requested);

    const QStringList line = {"/opt/kitvane/kitvane", "-style", "fusion", QString::fromUtf8("\u00fcber \u65e5"), ""};
    EXPECT_EQ(start_later(dir.path(), line), Role::Second);
    // The same folder named another way (through a link) is the same program files.
    const QString alias = dir.path() + "-alias";
    ASSERT_TRUE(QFile::link(dir.path(), alias));
    EXPECT_EQ(start_later(alias + "/", {"again"}), Role::Second);
    QFile::remove(alias);

    ASSERT_TRUE(wait_for_activations(spy, 2));
    EXPECT_EQ(spy.at(0).at(0).toStringList(), line);
    EXPECT_EQ(spy.at(1).at(0).toStringList(), QStringList{"again"});
    EXPECT_TRUE(QFile::exists(dir.file(".kitvane.lock")));
}

TEST(SingleInstanceTest, ALockLeftByACopyThatDiedIsTakenOver) {
    TempFolder dir;
    const QString name = SingleInstance(dir.path()).server_name();
    // A copy that took the lock and listened, then was killed: it leaves both behind.
    const std::optional<int> died = test::run_in_child([&] {
        QLockFile lock(dir.file(".kitvane.lock"));
        QLocalServer server;
        if (!lock.tryLock(0) || !server.listen(name))
            return 1;
        ::_exit(0);  // no clean-up, as after a kill
    });
    ASSERT_EQ(died, 0);
    ASSERT_TRUE(QFile::exists(dir.file(".kitvane.lock")));

    SingleInstance next(dir.path());
    ASSERT_EQ(next.start({"kitvane"}), Role::First);
    QSignalSpy spy(&next, &SingleInstance::activation_requested);
    EXPECT_EQ(start_later(dir.path(), {"later"}), Role::Second);
    ASSERT_TRUE(wait_for_activations(spy, 1));
    EXPECT_EQ(spy.at(0).at(0).toStringList(), QStringList{"later"});
}

TEST(SingleInstanceTest, CopiesOnDifferentFoldersEachRun) {
    TempFolder one, two;
    SingleInstance first(one.path());
    SingleInstance second(two.path());
    EXPECT_EQ(first.start({"a"}), Role::First);
    EXPECT_EQ(second.start({"b"}), Role::First);
    EXPECT_NE(first.server_name(), second.server_name());
}

TEST(SingleInstanceTest, TheLockGoesWithTheFirstCopy) {
    TempFolder dir;
    {
        SingleInstance first(dir.path());
        ASSERT_EQ(first.start({"a"}), Role::First);
    }
    SingleInstance next(dir.path());
    EXPECT_EQ(next.start({"b"}), Role::First);
}

struct NoLockCase {
    std::string name;
    bool read_only_disk;  // else a folder that is not there
};

class NoLockTest : public ::testing::TestWithParam<NoLockCase> {};

TEST_P(NoLockTest, ACopyOnAFolderThatTakesNoLockRunsOnItsOwn) {
    TempFolder dir;
    std::optional<test::SmallDisk> disk;
    QString folder = dir.file("not-there");
    if (GetParam().read_only_disk) {
        disk.emplace(dir.file("disk"), 64 * 1024);
        if (!disk->mounted() || !disk->make_read_only())
            GTEST_SKIP() << "needs a read-only tmpfs: " << disk->reason().toStdString();
        folder = disk->path();
    }
    SingleInstance first(folder);
    SingleInstance second(folder);
    EXPECT_EQ(first.start({"a"}), Role::Alone);
    EXPECT_EQ(second.start({"b"}), Role::Alone);
    EXPECT_FALSE(QFile::exists(folder + "/.kitvane.lock"));
}

INSTANTIATE_TEST_SUITE_P(Folders, NoLockTest,
                         ::testing::Values(NoLockCase{"Missing", false}, NoLockCase{"ReadOnlyDisk", true}),
                         test::CaseName());

// What reaches the socket is a later copy's message or nothing: anything else ends its
// connection without a word, and the next real message is heard.
struct GarbageCase {
    std::string name;
    QByteArray bytes;
};

class GarbageTest : public ::testing::TestWithParam<GarbageCase> {};

TEST_P(GarbageTest, IsIgnored) {
    TempFolder dir;
    SingleInstance first(dir.path());
    ASSERT_EQ(first.start({"kitvane"}), Role::First);
    QSignalSpy spy(&first, &SingleInstance::activation_requested);
    {
        QLocalSocket socket;
        socket.connectToServer(first.server_name());
        ASSERT_TRUE(socket.waitForConnected(1000));
        if (!GetParam().bytes.isEmpty()) {
            socket.write(GetParam().bytes);
            ASSERT_TRUE(socket.waitForBytesWritten(1000));
        }
        spy.wait(200);
    }
    EXPECT_EQ(start_later(dir.path(), {"real"}), Role::Second);
    ASSERT_TRUE(wait_for_activations(spy, 1));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toStringList(), QStringList{"real"});
}

constexpr quint32 kMark = 0x4b564e32;  // "KVN2"

QByteArray with_header(quint32 mark, quint32 length, const QByteArray& rest) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << mark << length;
    return bytes + rest;
}

INSTANTIATE_TEST_SUITE_P(
    Messages, GarbageTest,
    ::testing::Values(GarbageCase{"Text", "hello, is anybody there?\n"},
                      GarbageCase{"HalfAHeader", QByteArray("KVN")},
                      GarbageCase{"HugeLength", with_header(kMark, 0xffffffff, "x")},
                      // A list that claims four billion entries in eight bytes.
                      GarbageCase{"HugeCount", with_header(kMark, 8, QByteArray("\xff\xff\xff\xff\0\0\0\0", 8))},
                      GarbageCase{"OddTextLength", with_header(kMark, 8, QByteArray("\0\0\0\1\0\0\0\3", 8))},
                      GarbageCase{"NothingAtAll", QByteArray()},
                      // A message of the kind an earlier version sent, which expected no answer.
                      GarbageCase{"EarlierMark", with_header(0x4b564e31, 4, QByteArray(4, '\0'))}),
    test::CaseName());

TEST(ActivationMessageTest, ReadsBackWhatWasWrittenAndWaitsForTheRest) {
    const QStringList line = {"kitvane", QString(3000, QLatin1Char('x')), QString::fromUtf8("caf\u00e9")};
    const QByteArray message = encode_activation(line);
    for (qsizetype cut = 0; cut < message.size(); cut += 97) {
        const ActivationRead part = decode_activation(message.left(cut));
        EXPECT_FALSE(part.complete) << cut;
    }
    const ActivationRead whole = decode_activation(message);
    EXPECT_TRUE(whole.complete);
    EXPECT_TRUE(whole.valid);
    EXPECT_EQ(whole.arguments, line);
}

}  // namespace
}  // namespace kitvane
