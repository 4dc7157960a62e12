// The running copy's socket under a crowd: another process of the user's opens hundreds of
// connections and leaves them idle, sends half messages or oversized ones. The first copy
// serves a few at a time, drops the silent ones, keeps its memory and its descriptors, and
// still takes a later copy's command line. The program's descriptors are cut to 256 for it, so
// that a socket taking all it can would run the program out of them.
#include "app/single_instance.h"
#include "later_copy.h"
#include "support/case_name.h"
#include "support/temp_folder.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kitvane {
namespace {

using Role = SingleInstance::Role;
using test::start_later;
using test::TempFolder;
using test::wait_for_activations;

constexpr quint32 kMark = 0x4b564e32;  // "KVN2"
constexpr int kMiB = 1 << 20;

const SocketLimits kLimits{.connections = 8, .idle_ms = 400, .whole_ms = 2000, .spare_descriptors = 64};

int open_descriptors() { return int(QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size()); }

qint64 resident_kib() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// The program's descriptors cut to `count` while this lives.
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t count) {
        ::getrlimit(RLIMIT_NOFILE, &old_);
        rlimit cut = old_;
        cut.rlim_cur = std::min<rlim_t>(count, old_.rlim_max);
        ::setrlimit(RLIMIT_NOFILE, &cut);
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &old_); }
    DescriptorLimit(const DescriptorLimit&) = delete;
    DescriptorLimit& operator=(const DescriptorLimit&) = delete;

private:
    rlimit old_ {};
};

// The start of a message: the mark and the length claimed.
QByteArray header(quint32 length) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kMark << length;
    return bytes;
}

struct CrowdCase {
    std::string name;
    int connections;
    QByteArray start;    // what each connection sends first (nothing: it stays idle)
    qint64 filler = 0;   // and how many bytes after it
};

// Another process of the user's: opens the connections, sends what the case says on each as
// far as the socket takes it, says so on `ready` and holds every connection until `go` closes.
int crowd(const QByteArray& socket_path, const CrowdCase& row, int ready, int go) {
    rlimit room {};
    ::getrlimit(RLIMIT_NOFILE, &room);
    room.rlim_cur = room.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &room);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socket_path.constData(), std::size_t(socket_path.size()));
    struct Sender {
        int fd;
        qint64 sent;
    };
    std::vector<Sender> senders;
    const qint64 whole = row.start.size() + row.filler;
    for (int i = 0; i < row.connections; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const timeval patience{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
        if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return 10;  // the socket must take every connection, if only to drop it
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        senders.push_back({fd, 0});
    }
    const std::vector<char> filler(64 * 1024, 'x');
    for (int quiet_rounds = 0; whole > 0 && quiet_rounds < 40;) {
        bool moved = false;
        for (Sender& sender : senders) {
            if (sender.sent < 0 || sender.sent >= whole)
                continue;
            const char* from = sender.sent < row.start.size() ? row.start.constData() + sender.sent : filler.data();
            const qint64 left = sender.sent < row.start.size() ? row.start.size() - sender.sent
                                                                : std::min<qint64>(whole - sender.sent, qint64(filler.size()));
            const ssize_t wrote = ::send(sender.fd, from, std::size_t(left), MSG_DONTWAIT | MSG_NOSIGNAL);
            if (wrote > 0) {
                sender.sent += wrote;
                moved = true;
            } else if (wrote < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                sender.sent = -1;  // dropped by the first copy
            }
        }
        quiet_rounds = moved ? 0 : quiet_rounds + 1;
        if (!moved)
            ::poll(nullptr, 0, 25);
    }
    (void)!::write(ready, "r", 1);
    char wait = 0;
    (void)!::read(go, &wait, 1);
    return 0;
}

class CrowdTest : public ::testing::TestWithParam<CrowdCase> {};

TEST_P(CrowdTest, TheSocketStaysSmallAndStillTakesAHandOver) {
    const CrowdCase& row = GetParam();
    TempFolder dir;
    SingleInstance first(dir.path(), kLimits);
    ASSERT_EQ(first.start({"kitvane"}), Role::First);
    QSignalSpy spy(&first, &SingleInstance::activation_requested);
    // Warmed up by one hand-over, so that what it costs is not counted below.
    ASSERT_EQ(start_later(dir.path(), {"warm"}), Role::Second);
    ASSERT_TRUE(wait_for_activations(spy, 1));

    const DescriptorLimit limit(256);
    const int descriptors_before = open_descriptors();
    const qint64 memory_before = resident_kib();

    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
    const QByteArray socket_path = QFile::encodeName(first.server_name());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        ::close(go[1]);
        ::_exit(crowd(socket_path, row, ready[1], go[0]));
    }
    ::close(ready[1]);
    ::close(go[0]);

    // The first copy serves the crowd while it comes.
    int most_served = 0;
    int most_descriptors = 0;
    qint64 most_memory = 0;
    bool crowd_ready = false;
    for (QDeadlineTimer deadline(30000); !crowd_ready && !deadline.hasExpired();) {
        QTest::qWait(5);
        most_served = std::max(most_served, first.connections_served());
        most_descriptors = std::max(most_descriptors, open_descriptors());
        most_memory = std::max(most_memory, resident_kib());
        pollfd check{ready[0], POLLIN, 0};
        crowd_ready = ::poll(&check, 1, 0) == 1;
    }
    EXPECT_TRUE(crowd_ready) << "the crowd did not get its connections through";
    ::close(ready[0]);

    // Every connection is still open at the other end: the program can still open files, and a
    // later copy's command line is taken.
    std::vector<int> files;
    for (int i = 0; i < 150; ++i) {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            break;
        files.push_back(fd);
    }
    EXPECT_EQ(files.size(), 150u) << "the program ran out of descriptors: " << open_descriptors() << " open";
    for (const int fd : files)
        ::close(fd);
    EXPECT_EQ(start_later(dir.path(), {"new.pak"}), Role::Second);
    ASSERT_TRUE(wait_for_activations(spy, 2));
    EXPECT_EQ(spy.at(1).at(0).toStringList(), QStringList{"new.pak"});

    // The silent ones are dropped while the crowd still holds them.
    for (QDeadlineTimer deadline(5000); first.connections_served() > 0 && !deadline.hasExpired();)
        QTest::qWait(20);
    EXPECT_EQ(first.connections_served(), 0);
    const int descriptors_after_drop = open_descriptors();

    ::close(go[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "crowd ended with " << status;
    QTest::qWait(100);
    const qint64 memory_after = resident_kib();

    std::printf("%s: at most %d served, %d descriptors and %lld KiB more than before; %lld KiB more after\n",
                row.name.c_str(), most_served, most_descriptors - descriptors_before,
                static_cast<long long>(most_memory - memory_before), static_cast<long long>(memory_after - memory_before));
    EXPECT_LE(most_served, kLimits.connections);
    // The socket's own descriptors: those served, the one listening, one waiting to be taken.
    EXPECT_LE(most_descriptors - descriptors_before, kLimits.connections + 2);
    EXPECT_LE(descriptors_after_drop - descriptors_before, 1);
    // At most each connection served with a whole message's worth, and some slack.
    const qint64 bound_kib = qint64(kLimits.connections) * (kMiB / 1024) + 16 * 1024;
    EXPECT_LE(most_memory - memory_before, bound_kib) << "memory rose from " << memory_before << " KiB";
    EXPECT_LE(memory_after - memory_before, bound_kib) << "memory rose from " << memory_before << " KiB";
}

INSTANTIATE_TEST_SUITE_P(
    Crowds, CrowdTest,
    ::testing::Values(CrowdCase{"IdleConnections", 400, {}},
                      CrowdCase{"HalfSentMessages", 120, header(kLongestActivation), kLongestActivation - 1},
                      CrowdCase{"OversizedMessages", 120, header(64 * kMiB), kMiB},
                      CrowdCase{"HalfAHeader", 300, QByteArray("KVN")}),
    test::CaseName());

// One connection that never finishes its message: dropped once silent, or once it has taken
// too long however it trickles.
struct SlowCase {
    std::string name;
    int trickle_ms;  // a byte this often; 0: nothing after the header
};

class SlowTest : public ::testing::TestWithParam<SlowCase> {};

TEST_P(SlowTest, IsDropped) {
    TempFolder dir;
    SingleInstance first(dir.path(), kLimits);
    ASSERT_EQ(first.start({"kitvane"}), Role::First);
    QLocalSocket socket;
    socket.connectToServer(first.server_name());
    ASSERT_TRUE(socket.waitForConnected(1000));
    socket.write(header(1000));
    const QDeadlineTimer deadline(kLimits.whole_ms + 3000);
    while (socket.state() == QLocalSocket::ConnectedState && !deadline.hasExpired()) {
        QTest::qWait(GetParam().trickle_ms > 0 ? GetParam().trickle_ms : 20);
        if (GetParam().trickle_ms > 0)
            socket.write("x", 1);
        socket.waitForReadyRead(0);
    }
    EXPECT_NE(socket.state(), QLocalSocket::ConnectedState);
    EXPECT_EQ(first.connections_served(), 0);
    EXPECT_EQ(socket.bytesAvailable(), 0);  // no answer: nothing was taken
}

INSTANTIATE_TEST_SUITE_P(Connections, SlowTest,
                         ::testing::Values(SlowCase{"Silent", 0}, SlowCase{"Trickling", 100}), test::CaseName());

}  // namespace
}  // namespace kitvane
