#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

#include <unistd.h>

namespace kitvane {

namespace {

constexpr quint32 kMark = 0x4b564e31;  // "KVN1"
// The longest command line taken; anything longer is no message of ours.
constexpr quint32 kLongestMessage = 1 << 20;
constexpr int kHeader = 8;  // the mark and the length
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;
// How long a later copy goes on trying to reach the first (starting up, or just ending).
constexpr int kPatienceMs = 5000;
constexpr int kStepMs = 100;

// A socket name of the user's own for the folder: in the user's runtime folder where there is
// one that can hold it, else in the temporary folder with the user's id in the name.
QString server_name_for(const QString& canonical_folder) {
    const QByteArray hash = QCryptographicHash::hash(canonical_folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    const QString name = QStringLiteral("kitvane-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // A socket's path holds at most 107 bytes.
    if (QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir() && QFile::encodeName(runtime).size() + name.size() < 100)
        return runtime + QLatin1Char('/') + name;
    return name;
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
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    quint32 mark = 0;
    quint32 length = 0;
    quint32 count = 0;
    in >> mark >> length;
    read.complete = true;
    if (mark != kMark || length > kLongestMessage || length < sizeof count)
        return read;
    if (quint64(bytes.size()) < kHeader + quint64(length)) {
        read.complete = false;
        return read;
    }
    // Each text takes four bytes at least: a count beyond that is no list, and must not make
    // room for billions.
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

SingleInstance::SingleInstance(const QString& program_folder, QObject* parent) : QObject(parent) {
    const QString canonical = QFileInfo(program_folder).canonicalFilePath();
    if (canonical.isEmpty() || !QFileInfo(canonical).isDir())
        return;
    lock_path_ = canonical + QStringLiteral("/.kitvane.lock");
    server_name_ = server_name_for(canonical);
}

SingleInstance::~SingleInstance() {
    if (server_)
        server_->close();
}

SingleInstance::Role SingleInstance::start(const QStringList& arguments) {
    if (lock_path_.isEmpty())
        return Role::Alone;
    lock_ = std::make_unique<QLockFile>(lock_path_);
    // Never stale by age alone: the first copy may run for weeks. Stale when its process is gone.
    lock_->setStaleLockTime(0);
    const QDeadlineTimer patience(kPatienceMs);
    for (;;) {
        if (lock_->tryLock(0)) {
            listen();
            return Role::First;
        }
        if (lock_->error() != QLockFile::LockFailedError) {
            lock_.reset();
            return Role::Alone;
        }
        if (hand_over(arguments))
            return Role::Second;
        // The first copy is starting and not listening yet, or ending: ask again shortly.
        if (patience.hasExpired()) {
            lock_.reset();
            return Role::NoAnswer;
        }
        QThread::msleep(kStepMs);
    }
}

bool SingleInstance::hand_over(const QStringList& arguments) const {
    QLocalSocket socket;
    socket.connectToServer(server_name_);
    if (!socket.waitForConnected(1000))
        return false;
    const QByteArray message = encode_activation(arguments);
    if (socket.write(message) != message.size())
        return false;
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(1000))
            return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
    return true;
}

void SingleInstance::listen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::take_connections);
    if (server_->listen(server_name_))
        return;
    // A socket left by a copy that died: this copy holds the lock, so it is nobody's now.
    QLocalServer::removeServer(server_name_);
    (void)server_->listen(server_name_);  // else later copies find no answer and say so
}

void SingleInstance::take_connections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read_from(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        read_from(socket);  // what came before the connection was taken
    }
}

void SingleInstance::read_from(QLocalSocket* socket) {
    // The message stays in the socket until it is whole; its length is known from its start,
    // and a start that is no message of ours ends the connection at once.
    const ActivationRead read = decode_activation(socket->peek(socket->bytesAvailable()));
    if (!read.complete)
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    if (read.valid)
        emit activation_requested(read.arguments);
}

}  // namespace kitvane
