// The running copy's socket is the user's alone: its folder is made 0700 and checked to be the
// user's before use, and each end of a connection talks only to a process of the same user.
// Another user is played by nobody's user id: the tests run as root, which may hand a folder to
// it and run a child process as it.
#include "app/single_instance.h"
#include "app/socket_folder.h"
#include "later_copy.h"
#include "support/case_name.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <linux/securebits.h>
#include <poll.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kitvane {
namespace {

using Role = SingleInstance::Role;
using test::ScopedEnv;
using test::start_later;
using test::start_later_copy;
using test::TempFolder;
using test::wait_for_activations;

// The child bodies end with codes from 0 to 5, so 77 can't be mistaken for one of their results.
// Tests that see it skip instead of failing.
constexpr int kCannotBeAnotherUser = 77;

// Without a passwd entry for nobody, both lookups fall back to 65534, so the user and the group
// still come as a pair.
uid_t other_user() {
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_uid : 65534;
}
gid_t other_group() {
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_gid : 65534;
}

QByteArray bytes(const QString& path) { return QFile::encodeName(path); }

// lstat looks at a link itself, not at what it points to. The mask keeps the sticky bit as well as
// the permission bits, so 01733 comes back whole. A path that can't be read gives 0.
mode_t mode_of(const QString& path) {
    struct stat info {};
    return ::lstat(bytes(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// On failure this gives uid_t(-1), which is no real user's id, so a missing folder can't pass for
// one owned by the caller.
uid_t owner_of(const QString& path) {
    struct stat info {};
    return ::lstat(bytes(path).constData(), &info) == 0 ? info.st_uid : uid_t(-1);
}

// ---- The folder ----

enum class Before { Missing, Folder, Link, File, NoParent };

// The mode is applied in the Folder case alone; the other rows just fill the field. A complaint is
// a piece of text that must occur in the message, not the whole message.
struct FolderCase {
    std::string name;
    Before before;
    mode_t mode = 0700;
    bool another_users = false;
    QString complaint;  // empty: the folder is taken
};

class FolderStateTest : public ::testing::TestWithParam<FolderCase> {};

// Each row sets up what stands at the path, calls make_private_folder once, then checks either
// that the folder is the caller's with mode 0700 or that a refusal left the mode as it was.
TEST_P(FolderStateTest, IsMadeOrRefused) {
    const FolderCase& row = GetParam();
    if (row.another_users && ::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a folder to another user";
    }
    TempFolder dir;
    QString path = dir.file("sockets");
    switch (row.before) {
    case Before::Missing:
        break;
    case Before::Folder:
        ASSERT_EQ(::mkdir(bytes(path).constData(), 0700), 0);
        // mkdir's mode is cut by the umask: with 022, a wanted 0777 would become 0755. chmod sets
        // the exact bits, sticky bit included.
        ASSERT_EQ(::chmod(bytes(path).constData(), row.mode), 0);
        break;
    case Before::Link:
        // The link's target is the user's own folder with mode 0700, which would pass by itself,
        // so a refusal can only come from the link.
        ASSERT_EQ(::mkdir(bytes(dir.file("real")).constData(), 0700), 0);
        ASSERT_TRUE(QFile::link(dir.file("real"), path));
        break;
    case Before::File:
        dir.write("sockets", "not a folder");
        break;
    case Before::NoParent:
        path = dir.file("gone/sockets");
        break;
    }
    if (row.another_users) {
        ASSERT_EQ(::chown(bytes(path).constData(), other_user(), other_group()), 0);
    }
    // Taken after all the setting up, so that the later comparison sees only what
    // make_private_folder did. With the parent missing it is 0 both before and after.
    const mode_t mode_before = mode_of(path);

    const QString complaint = make_private_folder(path);

    if (row.complaint.isEmpty()) {
        EXPECT_EQ(complaint, QString());
        EXPECT_EQ(mode_of(path), mode_t(0700));
        EXPECT_EQ(owner_of(path), ::geteuid());
    } else {
        EXPECT_TRUE(complaint.contains(row.complaint)) << complaint.toStdString();
        // The message must name the path as well as the reason, so that the user can find the
        // folder it is about.
        EXPECT_TRUE(complaint.contains(path)) << complaint.toStdString();
        EXPECT_EQ(mode_of(path), mode_before) << "a folder that is not ours was changed";
    }
}

// The mode texts stop before the closing bracket, so whatever follows the digits is left open.
// AnotherUsersOpen is wrong in two ways, owner and mode 0777, and its row requires the owner to be
// the reason given.
INSTANTIATE_TEST_SUITE_P(
    Folders, FolderStateTest,
    ::testing::Values(FolderCase{"Missing", Before::Missing, 0700, false, {}},
                      FolderCase{"OwnClosed", Before::Folder, 0700, false, {}},
                      FolderCase{"OpenToTheGroup", Before::Folder, 0750, false, "open to other users (mode 0750"},
                      FolderCase{"OpenToAll", Before::Folder, 0777, false, "open to other users (mode 0777"},
                      FolderCase{"OpenWithStickyBit", Before::Folder, 01733, false, "open to other users (mode 1733"},
                      FolderCase{"AnotherUsers", Before::Folder, 0700, true, "belongs to another user"},
                      FolderCase{"AnotherUsersOpen", Before::Folder, 0777, true, "belongs to another user"},
                      FolderCase{"LinkToOwnFolder", Before::Link, 0700, false, "is not a folder"},
                      FolderCase{"File", Before::File, 0700, false, "is not a folder"},
                      FolderCase{"ParentMissing", Before::NoParent, 0700, false, "cannot be made"}),
    test::CaseName());

// Where the folder is: in the user's runtime folder where that is the user's own and leaves
// room for a socket's path, else in /tmp under the user's id.
enum class Runtime { Unset, Relative, OwnClosed, OwnOpen, AnotherUsers, TooLong };

struct RuntimeCase {
    std::string name;
    Runtime runtime;
    bool used;  // else the folder in /tmp
};

class RuntimeFolderTest : public ::testing::TestWithParam<RuntimeCase> {};

// Only the chosen path is compared here. The runtime folder is made in each case, even where the
// variable doesn't name it, so a fallback to /tmp isn't caused by its absence.
TEST_P(RuntimeFolderTest, PicksTheSocketFolder) {
    const RuntimeCase& row = GetParam();
    if (row.runtime == Runtime::AnotherUsers && ::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a folder to another user";
    }
    TempFolder dir;
    QString runtime = dir.file("run");
    // A socket address on Linux holds 108 bytes of path. The slash, 100 letters and "/kitvane/"
    // already make 110, before the temporary folder's own path and the socket's name are counted.
    if (row.runtime == Runtime::TooLong)
        runtime = dir.file(QString(100, QLatin1Char('r')));
    ASSERT_EQ(::mkdir(bytes(runtime).constData(), 0700), 0);
    if (row.runtime == Runtime::OwnOpen)
        ::chmod(bytes(runtime).constData(), 0755);
    if (row.runtime == Runtime::AnotherUsers) {
        ASSERT_EQ(::chown(bytes(runtime).constData(), other_user(), other_group()), 0);
    }
    // An optional keeps a variable that isn't set apart from one set to an empty string.
    std::optional<QByteArray> value = bytes(runtime);
    if (row.runtime == Runtime::Unset)
        value.reset();
    if (row.runtime == Runtime::Relative)
        value = "run";
    const ScopedEnv env("XDG_RUNTIME_DIR", value);
    // With the working folder here, the relative value "run" names the very folder that is
    // accepted in the OwnClosed case, so being relative is the only thing that can rule it out.
    const test::ScopedWorkingFolder here(dir.path());

    // For root the fallback is /tmp/kitvane-0. The effective user id is used, the same one the
    // ownership checks compare with.
    const QString expected = row.used ? runtime + "/kitvane" : QStringLiteral("/tmp/kitvane-%1").arg(::geteuid());
    EXPECT_EQ(socket_folder_path(), expected);
}

INSTANTIATE_TEST_SUITE_P(Runtimes, RuntimeFolderTest,
                         ::testing::Values(RuntimeCase{"Unset", Runtime::Unset, false},
                                           RuntimeCase{"Relative", Runtime::Relative, false},
                                           RuntimeCase{"OwnClosed", Runtime::OwnClosed, true},
                                           RuntimeCase{"OwnOpen", Runtime::OwnOpen, false},
                                           RuntimeCase{"AnotherUsers", Runtime::AnotherUsers, false},
                                           RuntimeCase{"TooLongForASocket", Runtime::TooLong, false}),
                         test::CaseName());

// A socket folder that fails its check: the first copy runs without a socket and says why; a
// later copy hands nothing over, says why and ends.
struct UnsafeCase {
    std::string name;
    mode_t mode;
    bool another_users;
};

class UnsafeFolderTest : public ::testing::TestWithParam<UnsafeCase> {};

// The first copy stays alive while the later one runs, so a message that got through by any way
// would show up in the spy.
TEST_P(UnsafeFolderTest, NothingIsHandedOver) {
    if (GetParam().another_users && ::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a folder to another user";
    }
    TempFolder dir;
    const QString runtime = dir.make_folder("run");
    // The runtime folder itself must pass its check. Otherwise the socket folder would be looked
    // for in /tmp and the unsafe one below would not be tested.
    ASSERT_EQ(::chmod(bytes(runtime).constData(), 0700), 0);
    const QString sockets = runtime + "/kitvane";
    ASSERT_EQ(::mkdir(bytes(sockets).constData(), 0700), 0);
    ASSERT_EQ(::chmod(bytes(sockets).constData(), GetParam().mode), 0);
    if (GetParam().another_users) {
        ASSERT_EQ(::chown(bytes(sockets).constData(), other_user(), other_group()), 0);
    }
    const ScopedEnv env("XDG_RUNTIME_DIR", bytes(runtime));
    const QString program = dir.make_folder("program");

    SingleInstance first(program);
    EXPECT_EQ(first.start({"kitvane"}), Role::First);
    EXPECT_TRUE(first.trouble().contains(sockets)) << first.trouble().toStdString();
    QSignalSpy spy(&first, &SingleInstance::activation_requested);
    // QDir::System is needed for the listing to include sockets; without it a socket made in the
    // folder would go unnoticed.
    EXPECT_TRUE(QDir(sockets).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).isEmpty());

    const test::LaterCopy later = start_later_copy(program, {"new.pak"});
    EXPECT_EQ(later.role, Role::NoAnswer);
    EXPECT_TRUE(later.trouble.contains(sockets)) << later.trouble.toStdString();
    // An activation would arrive through the event loop, so the loop gets 100 ms to deliver a late
    // one before the count is trusted to be zero.
    QTest::qWait(100);
    EXPECT_EQ(spy.count(), 0);
    // The folder must be refused as it stands, not quietly repaired to 0700.
    EXPECT_EQ(mode_of(sockets), GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(Folders, UnsafeFolderTest,
                         ::testing::Values(UnsafeCase{"OpenToAll", 0777, false}, UnsafeCase{"OpenToTheGroup", 0770, false},
                                           UnsafeCase{"AnotherUsers", 0700, true}),
                         test::CaseName());

// ---- The user at the other end ----

// Runs `body` in a child process as another user (nobody), which keeps root's power to enter
// any folder: the socket's folder keeps out any other user, so only such a process gets as far
// as the socket, and the check of the user at the other end is what stops it.
pid_t fork_as_another_user(const std::function<int()>& body) {
    // The parent returns at once with the child's id. The child leaves through _exit, which runs
    // no destructors, so the temporary folders and other objects it shares by copy are cleaned up
    // by the parent alone.
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    // Normally, going from user 0 to another id drops root's capabilities; this bit keeps them.
    // All three ids are changed, so none still says root. Where the system forbids any of these
    // steps, the child ends with 77 and the test skips.
    if (::prctl(PR_SET_SECUREBITS, SECBIT_NO_SETUID_FIXUP) != 0 || ::setresgid(other_group(), other_group(), other_group()) != 0 ||
        ::setresuid(other_user(), other_user(), other_user()) != 0)
        ::_exit(kCannotBeAnotherUser);
    ::_exit(body() & 0xff);
}

// Waits for the child to end, with the event loop running; its exit code, or -1.
int wait_with_events(pid_t child, int limit_ms = 15000) {
    // The wait polls without blocking and runs the event loop for 10 ms between looks, because a
    // SingleInstance in this process can answer the child only while that loop runs.
    int status = 0;
    for (QDeadlineTimer deadline(limit_ms); !deadline.hasExpired(); QTest::qWait(10))
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    // A child over its limit is killed and then reaped, so none is left behind. Death by a signal
    // gives -1 too.
    return -1;
}

// At most one byte less than the array's size is copied into a zeroed address, so the path always
// ends in a zero byte. A longer path would be cut short.
sockaddr_un address_of(const QString& path) {
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = bytes(path);
    std::memcpy(address.sun_path, name.constData(), std::size_t(std::min<qsizetype>(name.size(), sizeof address.sun_path - 1)));
    return address;
}

enum class End { SocketPair, AnotherUsersPair, Pipe, Unconnected, Closed };

struct PeerCase {
    std::string name;
    End end;
    bool same_user;
};

class PeerTest : public ::testing::TestWithParam<PeerCase> {};

// A socket pair made by a child running as another user, its one end sent here.
int end_from_another_user() {
    // The carrier is made before the fork so that both processes hold it: the child sends on end 1
    // and the test receives on end 0.
    int carrier[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, carrier) != 0)
        return -1;
    const pid_t child = fork_as_another_user([&] {
        int pair[2];
        // This pair is made after the change of user. Linux records the credentials of a pair when
        // it is made, so the end sent over reports the other user as its peer, even in the test's
        // own process.
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
            return 1;
        // On a Linux stream socket a descriptor can't travel alone; at least one byte of ordinary
        // data must go with it. The value of the byte doesn't matter.
        char byte = 'e';
        iovec part{&byte, 1};
        // The buffer is aligned for cmsghdr and sized with CMSG_SPACE, which counts the padding;
        // the header's length below uses CMSG_LEN, which doesn't.
        alignas(cmsghdr) char room[CMSG_SPACE(sizeof(int))] = {};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = room;
        message.msg_controllen = sizeof room;
        cmsghdr* control = CMSG_FIRSTHDR(&message);
        control->cmsg_level = SOL_SOCKET;
        control->cmsg_type = SCM_RIGHTS;
        control->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(control), &pair[0], sizeof(int));
        return ::sendmsg(carrier[1], &message, 0) == 1 ? 0 : 2;
    });
    ::close(carrier[1]);
    // A plain blocking wait is enough, since the child needs nothing from this process. The
    // message waits in the carrier's buffer, and the descriptor in it outlives the child.
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ::close(carrier[0]);
        // -2 tells the caller to skip because the user could not be changed; -1 is a real failure.
        return WIFEXITED(status) && WEXITSTATUS(status) == kCannotBeAnotherUser ? -2 : -1;
    }
    char byte = 0;
    iovec part{&byte, 1};
    alignas(cmsghdr) char room[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = room;
    message.msg_controllen = sizeof room;
    // Stays -1 if the message brings no descriptor, which the caller's check for a value of at
    // least 0 then catches.
    int received = -1;
    if (::recvmsg(carrier[0], &message, 0) == 1)
        if (const cmsghdr* control = CMSG_FIRSTHDR(&message); control && control->cmsg_type == SCM_RIGHTS)
            std::memcpy(&received, CMSG_DATA(control), sizeof(int));
    ::close(carrier[0]);
    return received;
}

TEST_P(PeerTest, OnlyTheSameUserPasses) {
    // Collects what must be closed at the end. The descriptor under test is one of these, except
    // in the Closed case, where there is nothing to close.
    std::vector<int> open;
    int descriptor = -1;
    int pair[2];
    switch (GetParam().end) {
    case End::SocketPair:
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
        open = {pair[0], pair[1]};
        // Both ends belong to this process, so the peer is the same user. This is the one case
        // that must pass; it shows that the check doesn't simply refuse everything.
        descriptor = pair[0];
        break;
    case End::AnotherUsersPair:
        if (::geteuid() != 0) {
            GTEST_SKIP() << "only root can run a process as another user";
        }
        descriptor = end_from_another_user();
        if (descriptor == -2) {
            GTEST_SKIP() << "the test cannot run a process as another user here";
        }
        ASSERT_GE(descriptor, 0);
        open = {descriptor};
        break;
    case End::Pipe:
        // A pipe's end is a valid descriptor but no socket, so it has no peer whose user could be
        // asked for.
        ASSERT_EQ(::pipe2(pair, O_CLOEXEC), 0);
        open = {pair[0], pair[1]};
        descriptor = pair[0];
        break;
    case End::Unconnected:
        descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        open = {descriptor};
        break;
    case End::Closed:
        descriptor = -1;
        break;
    }
    // Where no peer can be found, the answer must be no, just as for a stranger.
    EXPECT_EQ(peer_is_this_user(descriptor), GetParam().same_user);
    for (const int fd : open)
        ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(Ends, PeerTest,
                         ::testing::Values(PeerCase{"SocketPair", End::SocketPair, true},
                                           PeerCase{"AnotherUsersSocketPair", End::AnotherUsersPair, false},
                                           PeerCase{"Pipe", End::Pipe, false},
                                           PeerCase{"Unconnected", End::Unconnected, false},
                                           PeerCase{"NoDescriptor", End::Closed, false}),
                         test::CaseName());

class AnotherUserTest : public ::testing::Test {
protected:
    // A skip in SetUp also keeps the test's body from running, so the tests below can rely on
    // being root.
    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "only root can run a process as another user";
        }
        runtime_ = dir_.make_folder("run");
        ::chmod(bytes(runtime_).constData(), 0700);
        env_.emplace("XDG_RUNTIME_DIR", bytes(runtime_));
        program_ = dir_.make_folder("program");
    }
    TempFolder dir_;
    QString runtime_;
    QString program_;
    // Optional because the value is known only once SetUp has made the folder. Declared last, it
    // is destroyed first, while the folder it names still exists.
    std::optional<ScopedEnv> env_;
};

// Another user's process in the socket's place, the lock held: a later copy hands it nothing.
TEST_F(AnotherUserTest, ALaterCopyHandsNothingToAnotherUsersSocket) {
    // Holding the lock makes the copy started below a later one, which looks for a running copy to
    // talk to instead of becoming the first.
    QLockFile lock(program_ + "/.kitvane.lock");
    ASSERT_TRUE(lock.tryLock(0));
    // This instance is never started; it serves only to learn the socket's name. The next check
    // makes sure the name lies in the test's runtime folder and not in /tmp.
    const QString name = SingleInstance(program_).server_name();
    ASSERT_TRUE(name.startsWith(runtime_ + "/kitvane/"));
    // The child writes one byte to this pipe once it listens. The other pipe carries no data:
    // closing its write end tells the child to stop, which is why the child first closes its own
    // copy of that end.
    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
    const pid_t child = fork_as_another_user([&] {
        ::close(ready[0]);
        ::close(go[1]);
        const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = address_of(name);
        if (::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(server, 8) != 0)
            return 3;
        (void)!::write(ready[1], "r", 1);
        // Entry 0 is the stop pipe, entry 1 the listening socket, and accepted connections follow
        // from entry 2 on.
        std::vector<pollfd> watch{{go[0], POLLIN, 0}, {server, POLLIN, 0}};
        qint64 received = 0;
        bool connected = false;
        // With nothing happening, 300 rounds of 50 ms end the child after about 15 seconds, so it
        // can't linger if the test stops early.
        for (int rounds = 0; rounds < 300; ++rounds) {
            if (::poll(watch.data(), watch.size(), 50) <= 0)
                continue;
            // A connection and the test's end can come in one round: the connection counts.
            if (watch[1].revents) {
                connected = true;
                // The new entry starts with no events set, so the loop below passes over it until
                // the next poll has looked at it.
                watch.push_back({::accept(server, nullptr, nullptr), POLLIN, 0});
            }
            for (std::size_t i = 2; i < watch.size(); ++i) {
                char chunk[4096];
                if (watch[i].revents && watch[i].fd >= 0) {
                    const ssize_t got = ::read(watch[i].fd, chunk, sizeof chunk);
                    // At the end of a connection or on an error the descriptor becomes -1, which
                    // poll ignores, so a closed connection doesn't wake every later round.
                    if (got > 0)
                        received += got;
                    else
                        watch[i].fd = -1;
                }
            }
            // Looked at last, so that connections and bytes of the same round are handled before
            // the child stops.
            if (watch[0].revents)
                break;  // the test is done
        }
        // Whatever reached a connection before the end is counted too.
        for (std::size_t i = 2; i < watch.size(); ++i) {
            char chunk[4096];
            // MSG_DONTWAIT keeps a connection that is open but silent from blocking the child
            // here. One counted read is enough, as only zero or more than zero matters.
            if (watch[i].fd >= 0 && ::recv(watch[i].fd, chunk, sizeof chunk, MSG_DONTWAIT) > 0)
                received += 1;
        }
        ::unlink(address.sun_path);
        // Bytes outweigh everything else. Success needs a connection that brought none; no
        // connection at all is 4, since the refusal would then not have been tested.
        return received > 0 ? 1 : connected ? 0 : 4;
    });
    ::close(ready[1]);
    ::close(go[0]);
    char byte = 0;
    pollfd check{ready[0], POLLIN, 0};
    // If the child ends early, its end of the pipe closes and the read returns 0, so this fails at
    // once instead of waiting the full 10 seconds. That works because the test has closed its own
    // write end.
    if (::poll(&check, 1, 10000) != 1 || ::read(ready[0], &byte, 1) != 1) {
        ::close(go[1]);
        const int code = wait_with_events(child);
        if (code == kCannotBeAnotherUser) {
            GTEST_SKIP() << "the test cannot run a process as another user here";
        }
        FAIL() << "the other user's socket did not listen: " << code;
    }
    ::close(ready[0]);

    const test::LaterCopy later = start_later_copy(program_, {"new.pak"});
    ::close(go[1]);
    EXPECT_EQ(later.role, Role::NoAnswer);
    EXPECT_TRUE(later.trouble.contains("another user")) << later.trouble.toStdString();
    // Code 0 shows that the later copy did connect and turned away before sending anything.
    EXPECT_EQ(wait_with_events(child), 0) << "1: the other user's socket got bytes; 4: no connection came";
}

// Another user's process that reaches the first copy's socket: its message is not taken, and
// the user's own later copy still is.
TEST_F(AnotherUserTest, TheFirstCopyTakesNothingFromAnotherUser) {
    SingleInstance first(program_);
    ASSERT_EQ(first.start({"kitvane"}), Role::First);
    QSignalSpy spy(&first, &SingleInstance::activation_requested);
    const sockaddr_un address = address_of(first.server_name());
    // A well-formed message, so that it can be turned down only for who sent it and not for its
    // contents. It is built before the fork, and the child uses its own copy.
    const QByteArray message = encode_activation({"evil.KVF"});
    const pid_t child = fork_as_another_user([&] {
        // The child goes straight to the socket, without the client code, which would itself
        // refuse a peer of another user. MSG_NOSIGNAL below turns a connection already dropped
        // into an error instead of a fatal signal.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return 3;
        (void)!::send(fd, message.constData(), std::size_t(message.size()), MSG_NOSIGNAL);
        pollfd answer{fd, POLLIN, 0};
        if (::poll(&answer, 1, 5000) != 1)
            return 5;  // neither answered nor dropped
        char byte = 0;
        return ::read(fd, &byte, 1) == 1 ? 2 : 0;  // an end (or a reset) without an answer
    });
    // The first copy lives in this process and can drop the connection only while events run. The
    // child gives up after 5 seconds, well within the 15 allowed here, so its own code 5 arrives
    // before it would be killed.
    const int code = wait_with_events(child);
    if (code == kCannotBeAnotherUser) {
        GTEST_SKIP() << "the test cannot run a process as another user here";
    }
    EXPECT_EQ(code, 0) << "2: it got an answer; 3: it could not connect; 5: it was left hanging";
    QTest::qWait(100);
    EXPECT_EQ(spy.count(), 0);

    // The same first copy must still serve its own user after turning the stranger away.
    EXPECT_EQ(start_later(program_, {"new.pak"}), Role::Second);
    ASSERT_TRUE(wait_for_activations(spy, 1));
    // The first activation seen is the user's own, with its one argument, so nothing of the
    // refused message was kept and delivered late.
    EXPECT_EQ(spy.at(0).at(0).toStringList(), QStringList{"new.pak"});
}

}  // namespace
}  // namespace kitvane
