// abuse-relay UPSTREAM-PORT SEED: a loopback HTTP relay in front of norvel-server that misbehaves on purpose. Each
// request meets one fate, drawn from the seed: passed on, delayed, stalled, cut off, trickled, answered with damaged
// bytes, a false length or status, or garbage. It prints its own port on the first line and a line per request.

#include <QCoreApplication>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <random>

namespace {

enum class TFate { Pass, Delay, Stall, Reset, Cut, Trickle, Flip, Length, Status, Garbage };
constexpr std::array kFateNames = {"pass",    "delay", "stall",  "reset",  "cut",
                                   "trickle", "flip",  "length", "status", "garbage"};
/// Out of 100: half the requests get through unharmed.
constexpr std::array kWeights = {46, 6, 8, 5, 8, 4, 9, 5, 5, 4};

class TRelay : public QObject {
public:
    TRelay(quint16 upstream, unsigned seed) : upstream_(upstream), random_(seed) {
        server_.setProxy(QNetworkProxy::NoProxy);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                Accept(socket);
        });
    }

    bool Listen() { return server_.listen(QHostAddress::LocalHost); }
    quint16 Port() const { return server_.serverPort(); }

private:
    void Accept(QTcpSocket* client) {
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QTcpSocket::readyRead, client, [this, client, received = QByteArray()]() mutable {
            received += client->readAll();
            const qsizetype end = received.indexOf("\r\n\r\n");
            if (end < 0 || received.isEmpty())
                return;
            const QByteArray head = received.left(end).toLower();
            const qsizetype at = head.indexOf("content-length:");
            const qsizetype length =
                at < 0 ? 0 : head.mid(at + 15, head.indexOf('\n', at) - at - 15).trimmed().toLong();
            if (received.size() < end + 4 + length)
                return;
            disconnect(client, &QTcpSocket::readyRead, nullptr, nullptr);
            Handle(client, received);
        });
    }

    TFate Draw() {
        int roll = std::uniform_int_distribution<int>(0, 99)(random_);
        for (std::size_t fate = 0; fate < kWeights.size(); ++fate)
            if ((roll -= kWeights[fate]) < 0)
                return static_cast<TFate>(fate);
        return TFate::Pass;
    }

    int Number(int bound) { return std::uniform_int_distribution<int>(0, std::max(bound - 1, 0))(random_); }

    void Handle(QTcpSocket* client, const QByteArray& request) {
        const TFate fate = Draw();
        QTextStream(stdout) << kFateNames[static_cast<int>(fate)] << ' ' << request.left(request.indexOf('\r'))
                            << Qt::endl;
        if (fate == TFate::Stall)
            return; // keeps the connection until the client gives up
        if (fate == TFate::Reset) {
            client->abort();
            return;
        }
        if (fate == TFate::Garbage) {
            QByteArray junk(Number(4096), '\0');
            for (char& byte : junk)
                byte = static_cast<char>(Number(256));
            Finish(client, junk);
            return;
        }
        auto* upstream = new QTcpSocket(client);
        upstream->setProxy(QNetworkProxy::NoProxy);
        connect(upstream, &QTcpSocket::connected, upstream, [upstream, request] { upstream->write(request); });
        connect(upstream, &QTcpSocket::readyRead, upstream, [upstream] {
            upstream->setProperty("reply", upstream->property("reply").toByteArray() + upstream->readAll());
        });
        auto deliver = [this, client, upstream, fate] {
            if (upstream->property("done").toBool())
                return;
            upstream->setProperty("done", true);
            QByteArray reply = upstream->property("reply").toByteArray() + upstream->readAll();
            upstream->deleteLater();
            Deliver(client, Spoil(reply, fate), fate);
        };
        connect(upstream, &QTcpSocket::disconnected, client, deliver);
        connect(upstream, &QTcpSocket::errorOccurred, client, deliver);
        upstream->connectToHost(QHostAddress::LocalHost, upstream_);
    }

    QByteArray Spoil(QByteArray reply, TFate fate) {
        const qsizetype body = reply.indexOf("\r\n\r\n") + 4;
        switch (fate) {
        case TFate::Cut:
            return reply.left(Number(static_cast<int>(reply.size())));
        case TFate::Flip:
            for (int count = 1 + Number(8); count > 0 && reply.size() > body && body >= 4; --count)
                reply[body + Number(static_cast<int>(reply.size() - body))] = static_cast<char>(Number(256));
            return reply;
        case TFate::Length: {
            const qsizetype at = reply.toLower().indexOf("content-length:");
            if (at >= 0)
                reply.insert(at + 15, QByteArray::number(Number(2) ? 9 : 99999));
            return reply;
        }
        case TFate::Status: {
            constexpr std::array kStatus = {"HTTP/1.1 500 Internal Server Error",
                                            "HTTP/1.1 302 Found",
                                            "HTTP/1.1 204 No Content",
                                            "HTTP/9.9 abc",
                                            "",
                                            "HTTP/1.0 200"};
            const qsizetype line = reply.indexOf("\r\n");
            return reply.replace(0, std::max<qsizetype>(line, 0), kStatus[Number(kStatus.size())]);
        }
        default:
            return reply;
        }
    }

    void Deliver(QTcpSocket* client, const QByteArray& reply, TFate fate) {
        if (fate == TFate::Delay) {
            QTimer::singleShot(500 + Number(4500), client, [this, client, reply] { Finish(client, reply); });
        } else if (fate == TFate::Trickle) {
            Trickle(client, reply, 0);
        } else {
            Finish(client, reply);
        }
    }

    void Trickle(QTcpSocket* client, const QByteArray& reply, qsizetype at) {
        if (at >= reply.size())
            return Finish(client, {});
        client->write(reply.mid(at, 16));
        QTimer::singleShot(40, client, [this, client, reply, at] { Trickle(client, reply, at + 16); });
    }

    static void Finish(QTcpSocket* client, const QByteArray& bytes) {
        client->write(bytes);
        client->disconnectFromHost();
    }

    QTcpServer server_;
    quint16 upstream_;
    std::mt19937 random_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: abuse-relay UPSTREAM-PORT SEED\n", stderr);
        return 2;
    }
    TRelay relay(static_cast<quint16>(arguments[1].toUInt()), arguments[2].toUInt());
    if (!relay.Listen())
        return 1;
    QTextStream(stdout) << relay.Port() << Qt::endl;
    return application.exec();
}
