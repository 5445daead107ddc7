#pragma once

#include "server/net/ServerSession.h"

#include <QMap>
#include <QStringList>
#include <QThread>

#include <functional>
#include <memory>
#include <mutex>

class QTcpServer;
class QTcpSocket;

namespace norvel {

/// A request as it arrived.
struct TStubRequest {
    QByteArray Head; ///< the request line and the header lines
    QByteArray Body;

    QByteArray RequestLine() const;
    QByteArray Header(const QByteArray& name) const;
    /// The last step of the path, such as "norikae.cgi".
    QString Script() const;
    /// The body of a POST, or what follows the "?" of a GET.
    QByteArray Query() const;
    /// A value of the query, decoded from code page 932 but with its percent escapes left in.
    QString Param(const QString& key) const;
};

/// What the stub does with a request.
struct TStubReply {
    enum class TEnding {
        Close,
        Drop,  ///< announces the whole body, sends half and hangs up
        Stall, ///< sends nothing and keeps the connection open
    };

    QByteArray Body = {};
    int Status = 200;
    QByteArrayList Headers = {};
    TEnding Ending = TEnding::Close;

    /// The text in code page 932 with CR LF line ends.
    static TStubReply Text(const QString& text);
    /// A header with this answer code and any further header lines, followed by `rest`.
    static TStubReply Answer(const QString& code, const QString& rest = {}, const QString& headLines = {});
    /// The answer of "time.cgi".
    static TStubReply Time(const QString& date, const QString& time = "120000");
    static TStubReply Stall() { return {.Ending = TEnding::Stall}; }
    /// What the server at `origin` answers to the same request, so that a test fails only some of them.
    static TStubReply Forward(const TStubRequest& request, const QString& origin);

    TStubReply Gzipped() const;
    TStubReply Dropped() const;
};

QByteArray GzipBytes(const QByteArray& bytes);

/// A scripted HTTP server on a free loopback port; it also serves as a proxy. It runs on a thread of its own, so it
/// answers child processes and blocked callers too. A script that nothing was set for gets a 404.
class THttpStub {
public:
    using THandler = std::function<TStubReply(const TStubRequest&)>;

    THttpStub();
    ~THttpStub();

    int Port() const { return port_; }
    QString Origin() const;
    /// This stub as a proxy.
    TProxy AsProxy() const;

    /// The replies to a script's requests, in order; the last one repeats.
    void On(const QString& script, QList<TStubReply> replies);
    void On(const QString& script, const TStubReply& reply) { On(script, QList{reply}); }
    /// The handler runs on the stub's thread.
    void Handle(const QString& script, THandler handler);

    /// The requests so far to one script, or to all.
    QList<TStubRequest> Requests(const QString& script = {}) const;

    /// Prepares a program folder: "server.txt" leads here and "norvel.ini" has a signing text and a program date.
    void Install(const TFolders& folders) const;
    /// Installs, and gives a session dated kDate that does not pause between tries.
    std::unique_ptr<TServerSession> MakeSession(const TFolders& folders, const TSettings& settings = {}) const;

    static constexpr char kDate[] = "20090501";

private:
    void Accept(QTcpSocket* socket);
    TStubReply ReplyTo(const TStubRequest& request);

    QThread thread_;
    QTcpServer* server_;
    int port_ = 0;
    mutable std::mutex mutex_;
    QMap<QString, THandler> handlers_;
    QList<TStubRequest> requests_;
};

} // namespace norvel
