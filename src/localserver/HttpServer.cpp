#include "localserver/HttpServer.h"

#include "localserver/Addresses.h"
#include "localserver/Connections.h"
#include "localserver/endpoints/Service.h"

#include <sys/socket.h>
#include <unistd.h>

namespace norvel::localserver {
namespace {

using namespace std::chrono_literals;

constexpr size_t kLargestBody = 64 * 1024;
/// A client that keeps its connection gets this long to send its next request, and each request this long to arrive
/// whole, so that a silent or dribbling client ends by itself.
constexpr auto kKeepAliveWait = 5s;
constexpr auto kRequestDeadline = 10s;
constexpr auto kWriteTimeout = 10s;
constexpr size_t kMostRequestsOfAConnection = 1000;

/// The library's server with a connection loop of its own: bytes read ahead are kept for the next request, and
/// every wait is bounded.
class TServer final : public httplib::Server {
private:
    bool process_and_close_socket(socket_t socket) override {
        TConnectionStream stream(socket, kRequestDeadline, kWriteTimeout);
        bool served = true;
        for (size_t left = kMostRequestsOfAConnection;
             served && left > 0 && svr_sock_ != INVALID_SOCKET && stream.WaitForRequest(kKeepAliveWait); --left) {
            bool closed = false;
            stream.BeginRequest();
            served =
                process_request(stream, left == 1, closed, [](httplib::Request&) {}) && !closed && !stream.Broken();
        }
        ::shutdown(socket, SHUT_RDWR);
        ::close(socket);
        return served;
    }
};

void Exchange(TService& service, const httplib::Request& in, httplib::Response& out) {
    const size_t question = in.target.find('?');
    const std::string query = in.method == "POST"          ? in.body
                              : question == in.target.npos ? ""
                                                           : in.target.substr(question + 1);
    const TRequest request(QString::fromStdString(in.path), QByteArray::fromStdString(query));
    TReply reply = service.Answer(request);
    // Whoever asks for compression in the HTTP way gets it from the library.
    if (request.Text("gzip") == "1" && !in.has_header("Accept-Encoding")) {
        reply.Body = Gzip(reply.Body);
        out.set_header("Content-Encoding", "gzip");
    }
    out.status = reply.HttpStatus;
    for (const auto& [name, value] : reply.Headers)
        out.set_header(name, value);
    out.set_content(reply.Body.constData(), size_t(reply.Body.size()), reply.ContentType);
}

} // namespace

THttpServer::THttpServer(int port) : server_(std::make_unique<TServer>()), port_(port) {
    server_->new_task_queue = [most = MostConnectionsAtOnce()] { return new TConnectionThreads(most); };
    server_->set_payload_max_length(kLargestBody);
    server_->set_keep_alive_max_count(kMostRequestsOfAConnection);
    server_->set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(kKeepAliveWait).count());
    server_->set_tcp_nodelay(true);
    // The library's default would let a second server share the port.
    server_->set_socket_options([this](socket_t socket) {
        const int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        socket_ = socket;
    });
    if (port == 0)
        port_ = server_->bind_to_any_port(kLoopbackAddress);
    if (port_ < 0 || (port != 0 && !server_->bind_to_port(kLoopbackAddress, port)))
        throw TError(QString("cannot listen on port %1; is another server running?").arg(port));
    // Its queue of five is too short for a client that checks twenty timetables at once.
    ::listen(socket_, SOMAXCONN);
}

THttpServer::~THttpServer() = default;

void THttpServer::Serve(TService& service) {
    const auto handler = [&service](const httplib::Request& in, httplib::Response& out) { Exchange(service, in, out); };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    if (!server_->listen_after_bind())
        throw TError("cannot accept connections");
}

} // namespace norvel::localserver
