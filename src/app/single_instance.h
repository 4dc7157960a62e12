#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace kitvane {

class FolderLock;

// What the socket may take from the program: anyone of the user's may connect to it, so it
// serves a few connections at a time, briefly, each with one message of a bounded size.
struct SocketLimits {
    int connections = 8;          // served at once; a newcomer beyond them pushes out the oldest
    int idle_ms = 3000;           // a connection silent this long is dropped
    int whole_ms = 10000;         // and one that has not sent its whole message in this time
    int spare_descriptors = 64;   // a connection never takes one of the program's last descriptors
};

// One running copy of the program for each folder of program files: two copies on the same
// files would each write their own notes over the other's.
//
// The first copy holds a lock file in the folder (".kitvane.lock") and listens on a local
// socket named for the folder (its path with every link resolved, hashed), in a folder of the
// user's that no one else may enter (socket_folder_path()). A later copy finds the lock held,
// hands its command line to the first through the socket, waits for its answer and ends; the
// first then emits activation_requested, for its window to come to the front. Both ends talk
// only to a process of the same user. A lock whose holder has died (killed, crashed) is taken
// over, and so is a socket it left behind. Where the folder takes no lock (read-only,
// missing), the copy runs on its own.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Role {
        First,     // this copy holds the lock and listens for later ones
        Second,    // another copy holds it and has this copy's command line: end now
        Alone,     // the folder takes no lock: run without one
        NoAnswer,  // another copy holds it but takes no command line: end, the files are in use
    };

    explicit SingleInstance(const QString& program_folder, SocketLimits limits = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Decides this copy's role, handing `arguments` to the copy that runs where there is one.
    // Waits a few seconds at most.
    Role start(const QStringList& arguments);

    // Why the socket cannot be used (its folder not the user's own, the copy holding the lock
    // run by another user, a command line too long), or nothing. A first copy with a trouble
    // runs without a socket: later copies find no answer.
    const QString& trouble() const { return trouble_; }

    // The name of the socket (for tests).
    const QString& server_name() const { return server_name_; }
    // How many connections are served now (for tests).
    int connections_served() const { return int(served_.size()); }

signals:
    // A later copy started on the same program files, with this command line.
    void activation_requested(QStringList arguments);

private:
    enum class HandOver { Taken, NoServer, Stranger };
    struct Served {
        QLocalSocket* socket;
        QElapsedTimer since_start;
        QElapsedTimer since_heard;
    };
    HandOver hand_over(const QByteArray& message, int wait_ms) const;
    void listen();
    void take_connections();
    void serve(QLocalSocket* socket);
    void read_from(QLocalSocket* socket);
    void drop(QLocalSocket* socket);
    void drop_the_silent();

    SocketLimits limits_;
    QString lock_path_;
    QString server_name_;
    QString trouble_;
    std::unique_ptr<FolderLock> lock_;
    QLocalServer* server_ = nullptr;
    QTimer* sweep_ = nullptr;
    std::vector<Served> served_;  // oldest first
};

// The bytes a later copy sends: a mark, the length of what follows, and the command line.
QByteArray encode_activation(const QStringList& arguments);
// How much of `bytes` (what came so far) is taken: the command line once it is whole, or
// nothing while more is to come. Fails (complete, no arguments) on bytes that are no such
// message.
struct ActivationRead {
    bool complete = false;  // no more bytes are needed: a whole message, or a bad one
    bool valid = false;
    QStringList arguments;
};
ActivationRead decode_activation(const QByteArray& bytes);
// The longest command line a message holds, in bytes.
constexpr quint32 kLongestActivation = 1 << 20;

}  // namespace kitvane
