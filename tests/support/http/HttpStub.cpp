#include "support/http/HttpStub.h"

#include "foundation/settings/SettingsFile.h"
#include "platform/Codec.h"

#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <gtest/gtest.h>
#include <optional>
#include <zlib.h>

namespace norvel {
namespace {

/// Nothing until the whole request is there.
std::optional<TStubRequest> ParseRequest(const QByteArray& received) {
    const qsizetype end = received.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    const TStubRequest request{received.left(end), received.mid(end + 4)};
    if (request.Body.size() < request.Header("Content-Length").toLongLong())
        return std::nullopt;
    return request;
}

void Send(QTcpSocket& socket, const TStubReply& reply) {
    if (reply.Ending == TStubReply::TEnding::Stall)
        return;
    QByteArrayList head = {"HTTP/1.0 " + QByteArray::number(reply.Status) + " Stub",
                           "Content-Length: " + QByteArray::number(reply.Body.size())};
    socket.write((head + reply.Headers).join("\r\n") + "\r\n\r\n");
    socket.write(reply.Ending == TStubReply::TEnding::Drop ? reply.Body.left(reply.Body.size() / 2) : reply.Body);
    socket.disconnectFromHost();
}

} // namespace

QByteArray TStubRequest::RequestLine() const {
    return Head.split('\r').first();
}

QByteArray TStubRequest::Header(const QByteArray& name) const {
    for (const QByteArray& line : Head.split('\n')) {
        if (line.toLower().startsWith(name.toLower() + ':'))
            return line.mid(name.size() + 1).trimmed();
    }
    return {};
}

QString TStubRequest::Script() const {
    return QString::fromLatin1(RequestLine()).section(' ', 1, 1).section('?', 0, 0).section('/', -1);
}

QByteArray TStubRequest::Query() const {
    if (Head.startsWith("POST"))
        return Body;
    return QString::fromLatin1(RequestLine()).section(' ', 1, 1).section('?', 1).toLatin1();
}

QString TStubRequest::Param(const QString& key) const {
    for (const QString& pair : DecodeCp932(Query()).split('&')) {
        if (pair.startsWith(key + '='))
            return pair.mid(key.size() + 1);
    }
    return {};
}

TStubReply TStubReply::Text(const QString& text) {
    return {EncodeCp932(QString(text).remove('\r').replace("\n", "\r\n"))};
}

TStubReply TStubReply::Answer(const QString& code, const QString& rest, const QString& headLines) {
    return Text("/HEAD\nSC\t" + code + "\n" + headLines + "/EOH\n" + rest);
}

TStubReply TStubReply::Time(const QString& date, const QString& time) {
    return Answer("0", "/DATA\nDATE\t" + date + "\nTIME\t" + time + "\n/EOD\n");
}

TStubReply TStubReply::Forward(const TStubRequest& request, const QString& origin) {
    constexpr int kPatienceMs = 60'000;
    const QUrl server(origin);
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.connectToHost(server.host(), static_cast<quint16>(server.port()));
    if (!socket.waitForConnected(kPatienceMs))
        return {.Status = 502};
    socket.write(request.Head + "\r\n\r\n" + request.Body);
    QByteArray received;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(kPatienceMs))
        received += socket.readAll();
    received += socket.readAll();
    const qsizetype end = received.indexOf("\r\n\r\n");
    if (end < 0)
        return {.Status = 502};
    QByteArrayList head = received.left(end).split('\n');
    TStubReply reply{received.mid(end + 4), head.takeFirst().split(' ').value(1).toInt()};
    for (QByteArray& line : head) {
        if (!line.toLower().startsWith("content-length:"))
            reply.Headers << line.trimmed();
    }
    return reply;
}

TStubReply TStubReply::Gzipped() const {
    return {GzipBytes(Body), Status, Headers + QByteArrayList{"Content-Encoding: gzip"}, Ending};
}

TStubReply TStubReply::Dropped() const {
    return {Body, Status, Headers, TEnding::Drop};
}

QByteArray GzipBytes(const QByteArray& bytes) {
    z_stream stream = {};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, MAX_WBITS + 16, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY);
    QByteArray input = bytes;
    QByteArray packed(static_cast<qsizetype>(deflateBound(&stream, bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.truncate(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return packed;
}

THttpStub::THttpStub() : server_(new QTcpServer) {
    server_->setProxy(QNetworkProxy::NoProxy);
    EXPECT_TRUE(server_->listen(QHostAddress::LocalHost));
    port_ = server_->serverPort();
    QObject::connect(server_, &QTcpServer::newConnection, server_, [this] {
        while (QTcpSocket* socket = server_->nextPendingConnection())
            Accept(socket);
    });
    QObject::connect(&thread_, &QThread::finished, server_, &QObject::deleteLater);
    server_->moveToThread(&thread_);
    thread_.start();
}

THttpStub::~THttpStub() {
    thread_.quit();
    thread_.wait();
}

QString THttpStub::Origin() const {
    return "http://127.0.0.1:" + QString::number(port_);
}

TProxy THttpStub::AsProxy() const {
    TProxy proxy;
    TProxyListEntry{"127.0.0.1", QString::number(port_)}.ApplyTo(proxy);
    return proxy;
}

void THttpStub::On(const QString& script, QList<TStubReply> replies) {
    Handle(script, [replies = std::move(replies)](const TStubRequest&) mutable {
        return replies.size() > 1 ? replies.takeFirst() : replies.first();
    });
}

void THttpStub::Handle(const QString& script, THandler handler) {
    const std::lock_guard lock(mutex_);
    handlers_[script] = std::move(handler);
}

QList<TStubRequest> THttpStub::Requests(const QString& script) const {
    const std::lock_guard lock(mutex_);
    QList<TStubRequest> requests = requests_;
    requests.removeIf([&](const TStubRequest& request) { return !script.isEmpty() && request.Script() != script; });
    return requests;
}

void THttpStub::Install(const TFolders& folders) const {
    EXPECT_TRUE(TEndpoints(Origin()).SaveServerOverrides(folders));
    const QString path = GetSettingsPath(folders, TSettingsKind::Program);
    if (ReadIniValue(path, "SigningText").isEmpty())
        (void)WriteIniValue(path, "SigningText", "+testing20090101");
    if (ReadIniValue(path, "program").isEmpty())
        (void)WriteIniValue(path, "program", "20090401");
}

std::unique_ptr<TServerSession> THttpStub::MakeSession(const TFolders& folders, const TSettings& settings) const {
    Install(folders);
    auto session = std::make_unique<TServerSession>(folders, settings, TEndpoints::Load(folders),
                                                    TSendTiming{.RetryPause = std::chrono::milliseconds(0)});
    session->SetCurrentDate(kDate);
    return session;
}

void THttpStub::Accept(QTcpSocket* socket) {
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received = QByteArray()]() mutable {
        received += socket->readAll();
        if (const std::optional<TStubRequest> request = ParseRequest(received))
            Send(*socket, ReplyTo(*request));
    });
}

TStubReply THttpStub::ReplyTo(const TStubRequest& request) {
    const std::lock_guard lock(mutex_);
    requests_ << request;
    const auto handler = handlers_.find(request.Script());
    return handler == handlers_.end() ? TStubReply{.Status = 404} : (*handler)(request);
}

} // namespace norvel
