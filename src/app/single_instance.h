#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace kitvane {

// One running copy of the program for each folder of program files: two copies on the same
// files would each write their own notes over the other's.
//
// The first copy holds a lock file in the folder (".kitvane.lock") and listens on a local
// socket named for the user and the folder (its path with every link resolved, hashed). A later
// copy finds the lock held, hands its command line to the first through the socket and ends;
// the first then emits activation_requested, for its window to come to the front. A lock whose
// holder has died (killed, crashed) is taken over, and so is a socket it left behind. Where
// the folder takes no lock (read-only, missing), the copy runs on its own.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Role {
        First,     // this copy holds the lock and listens for later ones
        Second,    // another copy holds it and has this copy's command line: end now
        Alone,     // the folder takes no lock: run without one
        NoAnswer,  // another copy holds it but takes no command line: end, the files are in use
    };

    explicit SingleInstance(const QString& program_folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Decides this copy's role, handing `arguments` to the copy that runs where there is one.
    // Waits a few seconds at most.
    Role start(const QStringList& arguments);

    // The name of the socket (for tests).
    const QString& server_name() const { return server_name_; }

signals:
    // A later copy started on the same program files, with this command line.
    void activation_requested(QStringList arguments);

private:
    bool hand_over(const QStringList& arguments) const;
    void listen();
    void take_connections();
    void read_from(QLocalSocket* socket);

    QString lock_path_;
    QString server_name_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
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

}  // namespace kitvane
