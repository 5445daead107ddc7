#include "platform/ProgramMessages.h"

#include "platform/Folders.h"

#include <QDataStream>
#include <QDateTime>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <cstdlib>

namespace norvel {
namespace {

constexpr int kConnectTimeoutMs = 2000;
constexpr qint64 kUnnamedLockSeconds = 10;
constexpr const char* kReceipt = "!";

QString SocketPath(const QString& name) {
    return RuntimeFolder() + '/' + name + ".socket";
}

bool Connect(QLocalSocket& socket, const QString& name) {
    socket.connectToServer(SocketPath(name));
    return socket.waitForConnected(kConnectTimeoutMs);
}

bool Deliver(QLocalSocket& socket, const QString& name, const TProgramMessage& message) {
    if (!Connect(socket, name))
        return false;
    QDataStream(&socket) << message.Number << message.WParam << message.LParam << message.Data;
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(kConnectTimeoutMs))
            return false;
    }
    return true;
}

} // namespace

TSingleInstance::TSingleInstance(const QString& name)
    : lock_(std::make_unique<QLockFile>(RuntimeFolder() + '/' + name + ".lock")) {
    lock_->setStaleLockTime(0);
    if (lock_->tryLock() || lock_->error() != QLockFile::LockFailedError)
        return;
    // A holder names itself in the file as soon as it has made it. A process that was ended in between leaves a file
    // that names nobody, which would keep every later start out; once it is older than that moment, it is taken over.
    const QString path = RuntimeFolder() + '/' + name + ".lock";
    qint64 holder = 0;
    QString host;
    QString program;
    const QFileInfo file(path);
    if (!lock_->getLockInfo(&holder, &host, &program) && file.exists() &&
        std::abs(file.lastModified().secsTo(QDateTime::currentDateTime())) > kUnnamedLockSeconds && QFile::remove(path))
        lock_->tryLock();
}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::IsFirst() const {
    // A lock that cannot be made at all must not keep the program from starting.
    return lock_->error() != QLockFile::LockFailedError;
}

TMessageListener::TMessageListener(const QString& name, QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)) {
    // No access option is set: the runtime folder admits the user alone.
    QLocalServer::removeServer(SocketPath(name));
    server_->listen(SocketPath(name));
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(*socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool TMessageListener::IsListening() const {
    return server_->isListening();
}

void TMessageListener::Read(QLocalSocket& socket) {
    QDataStream stream(&socket);
    TProgramMessage message;
    stream.startTransaction();
    stream >> message.Number >> message.WParam >> message.LParam >> message.Data;
    if (!stream.commitTransaction())
        return;
    socket.write(kReceipt);
    socket.flush();
    // Queued, so that no handler runs inside the socket's own signal.
    QMetaObject::invokeMethod(
        this, [this, message] { emit Received(message); }, Qt::QueuedConnection);
}

bool IsProgramListening(const QString& name) {
    QLocalSocket socket;
    return Connect(socket, name);
}

bool SendProgramMessage(const QString& name, const TProgramMessage& message, int timeoutMs) {
    QLocalSocket socket;
    return Deliver(socket, name, message) && (socket.bytesAvailable() > 0 || socket.waitForReadyRead(timeoutMs));
}

bool PostProgramMessage(const QString& name, const TProgramMessage& message) {
    QLocalSocket socket;
    return Deliver(socket, name, message);
}

} // namespace norvel
