#include "app/single_instance.h"

#include "app/folder_lock.h"

#include "app/socket_folder.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <sys/resource.h>

namespace kitvane {

namespace {

// "KVN2": a message answered with one byte once the running copy has taken it.
constexpr quint32 kMark = 0x4b564e32;
constexpr char kTaken = '\x06';
constexpr int kHeader = 8;  // the mark and the length
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;
// How long a later copy goes on trying to reach the first (starting up, or just ending).
constexpr int kPatienceMs = 5000;
constexpr int kStepMs = 100;
// The least a later copy waits for the answer to a message sent.
constexpr int kLeastAnswerWaitMs = 1000;

// The socket for the folder: its path hashed, in the user's own socket folder.
QString server_name_for(const QString& socket_folder, const QString& canonical_folder) {
    const QByteArray hash = QCryptographicHash::hash(canonical_folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return socket_folder + QLatin1Char('/') + QString::fromLatin1(hash);
}

// The whole size of the message whose first bytes are `header`, or 0 where they start no
// message of ours.
qint64 message_size(const QByteArray& header) {
    QDataStream in(header);
    in.setVersion(kStreamVersion);
    quint32 mark = 0;
    quint32 length = 0;
    in >> mark >> length;
    if (in.status() != QDataStream::Ok || mark != kMark || length > kLongestActivation || length < sizeof(quint32))
        return 0;
    return kHeader + qint64(length);
}

// Whether `descriptor` is one of the last the program may open: the kernel gives out the
// lowest free one, so every one below it is in use.
bool among_the_last_descriptors(qintptr descriptor, int spare) {
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return false;
    return quint64(descriptor) + quint64(spare) >= quint64(limit.rlim_cur);
}

}  // namespace

QByteArray encode_activation(const QStringList& arguments) {
    QByteArray list;
    {
        QDataStream out(&list, QIODevice::WriteOnly);
        out.setVersion(kStreamVersion);
        out << arguments;
    }
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << kMark << quint32(list.size());
    message += list;
    return message;
}

ActivationRead decode_activation(const QByteArray& bytes) {
    ActivationRead read;
    if (bytes.size() < kHeader)
        return read;
    read.complete = true;
    const qint64 size = message_size(bytes.left(kHeader));
    if (size == 0)
        return read;
    if (bytes.size() < size) {
        read.complete = false;
        return read;
    }
    const quint32 length = quint32(size - kHeader);
    // Each text takes four bytes at least: a count beyond that is no list, and must not make
    // room for billions.
    quint32 count = 0;
    QDataStream peek(bytes.mid(kHeader, sizeof count));
    peek >> count;
    if (quint64(count) * 4 > length - sizeof count)
        return read;
    QDataStream list(bytes.mid(kHeader, length));
    list.setVersion(kStreamVersion);
    list >> read.arguments;
    read.valid = list.status() == QDataStream::Ok && list.atEnd();
    if (!read.valid)
        read.arguments.clear();
    return read;
}

SingleInstance::SingleInstance(const QString& program_folder, SocketLimits limits, QObject* parent)
    : QObject(parent), limits_(limits) {
    const QString canonical = QFileInfo(program_folder).canonicalFilePath();
    if (canonical.isEmpty() || !QFileInfo(canonical).isDir())
        return;
    lock_path_ = canonical + QStringLiteral("/.kitvane.lock");
    const QString folder = socket_folder_path();
    server_name_ = server_name_for(folder, canonical);
    const QString wrong = make_private_folder(folder);
    if (!wrong.isEmpty())
        trouble_ = QStringLiteral("the folder for its socket is not safe: %1").arg(wrong);
}

SingleInstance::~SingleInstance() {
    for (const Served& served : served_)
        served.socket->disconnect(this);
    if (server_)
        server_->close();
}

SingleInstance::Role SingleInstance::start(const QStringList& arguments) {
    if (lock_path_.isEmpty())
        return Role::Alone;
    // Held by the system for the running copy: a copy that died holds it no longer.
    lock_ = std::make_unique<FolderLock>(lock_path_);
    const QByteArray message = encode_activation(arguments);
    const QDeadlineTimer patience(kPatienceMs);
    for (;;) {
        const FolderLock::Result locked = lock_->try_lock();
        if (locked == FolderLock::Result::Taken) {
            if (trouble_.isEmpty())
                listen();
            return Role::First;
        }
        if (locked == FolderLock::Result::Unavailable) {
            lock_.reset();
            return Role::Alone;
        }
        if (!trouble_.isEmpty())
            break;
        if (message.size() > kHeader + qint64(kLongestActivation)) {
            trouble_ = QStringLiteral("the command line is too long to hand over");
            break;
        }
        const HandOver handed = hand_over(message, int(std::max<qint64>(patience.remainingTime(), kLeastAnswerWaitMs)));
        if (handed == HandOver::Taken)
            return Role::Second;
        if (handed == HandOver::Stranger) {
            trouble_ = QStringLiteral("its socket is held by another user");
            break;
        }
        // The first copy is starting and not listening yet, or ending, or busy: ask again shortly.
        if (patience.hasExpired())
            break;
        QThread::msleep(kStepMs);
    }
    lock_.reset();
    return Role::NoAnswer;
}

SingleInstance::HandOver SingleInstance::hand_over(const QByteArray& message, int wait_ms) const {
    QLocalSocket socket;
    socket.connectToServer(server_name_);
    if (!socket.waitForConnected(1000))
        return HandOver::NoServer;
    // The command line goes to a copy of this user's only.
    if (!peer_is_this_user(socket.socketDescriptor())) {
        socket.abort();
        return HandOver::Stranger;
    }
    if (socket.write(message) != message.size())
        return HandOver::NoServer;
    const QDeadlineTimer deadline(wait_ms);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return HandOver::NoServer;
    // Taken once the first copy answers; a connection it dropped (too many at once) is tried again.
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            return HandOver::NoServer;
    char answer = 0;
    const bool taken = socket.getChar(&answer) && answer == kTaken;
    socket.abort();
    return taken ? HandOver::Taken : HandOver::NoServer;
}

void SingleInstance::listen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Connections are taken as they come: none wait, each holding a descriptor.
    server_->setMaxPendingConnections(1);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::take_connections);
    sweep_ = new QTimer(this);
    sweep_->setInterval(std::clamp(std::min(limits_.idle_ms, limits_.whole_ms) / 4, 20, 500));
    connect(sweep_, &QTimer::timeout, this, &SingleInstance::drop_the_silent);
    if (server_->listen(server_name_))
        return;
    // A socket left by a copy that died: this copy holds the lock, so it is nobody's now.
    QLocalServer::removeServer(server_name_);
    (void)server_->listen(server_name_);  // else later copies find no answer and say so
}

void SingleInstance::take_connections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        const qintptr descriptor = socket->socketDescriptor();
        if (!peer_is_this_user(descriptor) || among_the_last_descriptors(descriptor, limits_.spare_descriptors)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        serve(socket);
    }
}

void SingleInstance::serve(QLocalSocket* socket) {
    if (int(served_.size()) >= std::max(limits_.connections, 1)) {
        // Room for the newcomer: the oldest goes, unless its message came whole meanwhile.
        QLocalSocket* oldest = served_.front().socket;
        read_from(oldest);
        if (!served_.empty() && served_.front().socket == oldest)
            drop(oldest);
    }
    socket->setReadBufferSize(kHeader + qint64(kLongestActivation));
    Served served{socket, {}, {}};
    served.since_start.start();
    served.since_heard.start();
    served_.push_back(served);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read_from(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] { drop(socket); });
    if (!sweep_->isActive())
        sweep_->start();
    read_from(socket);  // what came before the connection was taken
}

void SingleInstance::read_from(QLocalSocket* socket) {
    const auto it = std::find_if(served_.begin(), served_.end(), [socket](const Served& s) { return s.socket == socket; });
    if (it == served_.end())
        return;
    // The message stays in the socket until it is whole; its length is known from its start,
    // and a start that is no message of ours ends the connection at once.
    const qint64 available = socket->bytesAvailable();
    if (available > 0)
        it->since_heard.restart();
    if (available < kHeader)
        return;
    const qint64 size = message_size(socket->peek(kHeader));
    if (size == 0) {
        drop(socket);
        return;
    }
    if (available < size)
        return;
    const ActivationRead read = decode_activation(socket->read(size));
    if (read.valid) {
        socket->putChar(kTaken);
        socket->flush();
    }
    drop(socket);
    if (read.valid)
        emit activation_requested(read.arguments);
}

void SingleInstance::drop(QLocalSocket* socket) {
    const auto it = std::find_if(served_.begin(), served_.end(), [socket](const Served& s) { return s.socket == socket; });
    if (it == served_.end())
        return;
    served_.erase(it);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    if (served_.empty())
        sweep_->stop();
}

void SingleInstance::drop_the_silent() {
    std::vector<QLocalSocket*> silent;
    for (const Served& served : served_)
        if (served.since_heard.hasExpired(limits_.idle_ms) || served.since_start.hasExpired(limits_.whole_ms))
            silent.push_back(served.socket);
    for (QLocalSocket* socket : silent)
        drop(socket);
}

}  // namespace kitvane
