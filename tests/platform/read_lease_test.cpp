// Read leases on files another process writes: refused while a writer has the file open,
// broken by a writer that opens it later (which this process survives: the system's signal of a
// broken lease is never sent to it), and let go at once for the writer to go on.
#include "platform/file_system.h"
#include "platform/read_lease.h"
#include "support/case_name.h"
#include "support/temp_folder.h"
#include "support/writer_process.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <sys/stat.h>
#include <thread>

namespace kitvane {
namespace {

using namespace std::chrono_literals;
using test::TempFolder;
using test::WriterProcess;

enum class What { FileAlone, FileAWriterHasOpen, NoFile, Folder, Pipe };

struct LeaseCase {
    std::string name;
    What what;
    int error;  // what take() says
};

class TakeLeaseTest : public ::testing::TestWithParam<LeaseCase> {};

TEST_P(TakeLeaseTest, IsHadOnlyOnAFileNobodyWrites) {
    const LeaseCase& c = GetParam();
    TempFolder dir;
    const QString path = dir.file("a.pak");
    std::optional<WriterProcess> writer;
    switch (c.what) {
    case What::FileAlone:
        dir.write("a.pak", "whole");
        break;
    case What::FileAWriterHasOpen:
        dir.write("a.pak", "growing");
        writer.emplace(path, WriterProcess::Kind::KeepsItOpen, 2, 16, 300ms);
        ASSERT_TRUE(writer->started());
        break;
    case What::NoFile:
        break;
    case What::Folder:
        dir.make_folder("a.pak");
        break;
    case What::Pipe:
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    }

    ReadLease lease = ReadLease::take(path);

    EXPECT_EQ(lease.error(), c.error);
    EXPECT_EQ(lease.held(), c.error == 0);
    EXPECT_EQ(lease.on(state_of(path)), c.error == 0);
    lease.release();
    EXPECT_FALSE(lease.held());
    if (writer) {
        EXPECT_EQ(writer->wait(), 2);
        EXPECT_EQ(dir.read("a.pak"), "growing" + writer->pieces(2));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, TakeLeaseTest,
                         ::testing::Values(LeaseCase{"FileAlone", What::FileAlone, 0},
                                           LeaseCase{"FileAWriterHasOpen", What::FileAWriterHasOpen, EAGAIN},
                                           LeaseCase{"NoFile", What::NoFile, ENOENT},
                                           LeaseCase{"Folder", What::Folder, EINVAL},
                                           LeaseCase{"Pipe", What::Pipe, EINVAL}),
                         test::CaseName());

// SIGIO's default is to end the process: the test runs with it, as the program does.
TEST(ReadLeaseTest, AWriterOpeningTheFileBreaksTheLeaseAndGoesOnOnceItIsLetGo) {
    ASSERT_EQ(std::signal(SIGIO, SIG_DFL), SIG_DFL);
    ASSERT_EQ(std::signal(SIGURG, SIG_DFL), SIG_DFL);
    TempFolder dir;
    const QString path = dir.file("a.pak");
    dir.write("a.pak", "start");
    WriterProcess writer(path, WriterProcess::Kind::OpensEachTime, 5, 1024, 60ms);
    ASSERT_TRUE(writer.started());
    // Between two of the writer's pieces the file is closed.
    ReadLease lease;
    for (int attempt = 0; attempt < 100 && !lease.held(); ++attempt)
        lease = ReadLease::take(path);
    ASSERT_TRUE(lease.held());

    // The writer's next piece opens the file.
    for (int look = 0; look < 500 && lease.held(); ++look)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(lease.held()) << "no writer broke the lease";
    lease.release();

    EXPECT_EQ(writer.wait(), 5) << "the writer did not go on";
    EXPECT_EQ(dir.read("a.pak"), "start" + writer.pieces(5));
}

TEST(ReadLeaseTest, ARefusedLeaseIsNeverHeld) {
    const ReadLease lease = ReadLease::refused(EINVAL);
    EXPECT_EQ(lease.error(), EINVAL);
    EXPECT_FALSE(lease.held());
}

}  // namespace
}  // namespace kitvane
