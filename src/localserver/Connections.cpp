#include "localserver/Connections.h"

#include "localserver/Addresses.h"
#include "localserver/network/Parallel.h"
#include "platform/Error.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include <optional>
#include <sys/resource.h>

namespace norvel::localserver {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using asio::ip::tcp;
using namespace std::chrono_literals;

/// A client that keeps its connection gets this long to send its next request, and each request this long to arrive
/// whole, so that a silent or dribbling client ends by itself.
constexpr auto kKeepAliveWait = 5s;
constexpr auto kRequestDeadline = 10s;
constexpr auto kWriteTimeout = 10s;
/// After a refusal, what the client still sends is read and dropped for this long, so that the refusal reaches it
/// before the connection is closed.
constexpr auto kLingerAfterRefusal = 2s;
/// Once the system gives no more files, accepting waits this long before it tries again.
constexpr auto kPauseWithoutFiles = 50ms;
constexpr size_t kMostRequestsOfAConnection = 1000;
constexpr uint32_t kLargestHead = 16 * 1024;
constexpr uint64_t kLargestBody = 64 * 1024;
constexpr size_t kReadChunk = 16 * 1024;
/// Most requests fit in this; a connection that waits for one holds no more.
constexpr size_t kFirstReadChunk = 2 * 1024;

constexpr int kBadRequest = 400;
constexpr int kPayloadTooLarge = 413;
constexpr int kHeadTooLarge = 431;
constexpr int kMethodNotAllowed = 405;

using TParser = http::request_parser<http::string_body>;
using TResponse = http::response<http::string_body>;

/// Whether a line of the head in `bytes` (all of it, or up to its empty line) ends in a line feed alone, which the
/// parser would wait on for ever.
bool HasBareLineFeed(std::string_view bytes) {
    const size_t end = std::min(bytes.find("\r\n\r\n"), bytes.size());
    for (size_t at = bytes.find('\n'); at < end; at = bytes.find('\n', at + 1)) {
        if (at == 0 || bytes[at - 1] != '\r')
            return true;
    }
    return false;
}

int StatusOf(const beast::error_code& error) {
    if (error == http::error::body_limit)
        return kPayloadTooLarge;
    if (error == http::error::header_limit)
        return kHeadTooLarge;
    return kBadRequest;
}

TResponse Refusal(int status) {
    TResponse response(http::status(status), 11);
    response.set(http::field::content_type, "text/plain");
    response.body() = std::string(http::obsolete_reason(http::status(status))) + "\r\n";
    response.keep_alive(false);
    response.prepare_payload();
    return response;
}

/// One accepted connection, from its first request to its close. All but the answering runs on the loop's thread.
class TConnection : public std::enable_shared_from_this<TConnection> {
public:
    TConnection(tcp::socket socket, const TRespond& respond)
        : stream_(std::move(socket)), respond_(respond), buffer_(kLargestHead + kLargestBody + 2 * kReadChunk) {}

    void NextRequest() {
        if (served_ == kMostRequestsOfAConnection)
            return Close();
        parser_.emplace();
        parser_->header_limit(kLargestHead);
        parser_->body_limit(kLargestBody);
        parser_->eager(true);
        continued_ = false;
        if (buffer_.size() > 0) {
            deadline_ = std::chrono::steady_clock::now() + kRequestDeadline;
            return Parse();
        }
        buffer_.shrink_to_fit();
        stream_.expires_after(kKeepAliveWait);
        Read(true);
    }

private:
    /// Reads what the client sends; the first byte of a request starts its deadline.
    void Read(bool first) {
        if (!first)
            stream_.expires_at(deadline_);
        asio::mutable_buffer space;
        try {
            space = buffer_.prepare(first ? kFirstReadChunk : kReadChunk);
        } catch (const std::length_error&) {
            return Refuse(kHeadTooLarge);
        }
        stream_.async_read_some(space, [self = shared_from_this(), first](beast::error_code error, size_t read) {
            self->buffer_.commit(read);
            if (error)
                return self->Close();
            if (first)
                self->deadline_ = std::chrono::steady_clock::now() + kRequestDeadline;
            self->Parse();
        });
    }

    void Parse() {
        for (;;) {
            if (parser_->is_done())
                return Answer();
            if (parser_->is_header_done() && !continued_ &&
                beast::iequals(parser_->get()[http::field::expect], "100-continue")) {
                continued_ = true;
                if (buffer_.size() == 0)
                    return Continue();
            }
            if (buffer_.size() == 0)
                return Read(false);
            const auto bytes = buffer_.cdata();
            if (!parser_->is_header_done() &&
                HasBareLineFeed(std::string_view(static_cast<const char*>(bytes.data()), bytes.size())))
                return Refuse(kBadRequest);
            beast::error_code error;
            buffer_.consume(parser_->put(bytes, error));
            if (error == http::error::need_more)
                return Read(false);
            if (error)
                return Refuse(StatusOf(error));
        }
    }

    /// Tells a client that waits before it sends the body to go on.
    void Continue() {
        static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        stream_.expires_after(kWriteTimeout);
        asio::async_write(stream_, asio::buffer(kContinue),
                          [self = shared_from_this()](beast::error_code error, size_t) {
                              if (error)
                                  return self->Close();
                              self->Read(false);
                          });
    }

    void Answer() {
        stream_.expires_never();
        http::request<http::string_body> request = parser_->release();
        parser_.reset();
        ++served_;
        const bool keep = request.keep_alive() && served_ < kMostRequestsOfAConnection;
        const bool head = request.method() == http::verb::head;
        THttpRequest asked{std::string(request.method_string()), std::string(request.target()),
                           std::string(request[http::field::accept_encoding]), std::move(request.body())};
        if (head)
            asked.Method = "GET";
        if (asked.Method != "GET" && asked.Method != "POST") {
            TResponse refusal = Refusal(kMethodNotAllowed);
            refusal.set(http::field::allow, "GET, HEAD, POST");
            refusal.keep_alive(keep);
            return Write(std::move(refusal), keep);
        }
        TWorkers::Shared().Post([self = shared_from_this(), asked = std::move(asked), keep, head] {
            THttpResponse answer = self->respond_(asked);
            TResponse response(http::status(answer.Status), 11);
            for (const auto& [name, value] : answer.Headers)
                response.set(name, value);
            response.set(http::field::content_type, answer.ContentType);
            response.body() = std::move(answer.Body);
            response.keep_alive(keep);
            response.prepare_payload();
            if (head)
                response.body().clear();
            asio::post(self->stream_.get_executor(), [self, response = std::move(response), keep]() mutable {
                self->Write(std::move(response), keep);
            });
        });
    }

    void Write(TResponse response, bool keep) {
        response_.emplace(std::move(response));
        stream_.expires_after(kWriteTimeout);
        http::async_write(stream_, *response_, [self = shared_from_this(), keep](beast::error_code error, size_t) {
            self->response_.reset();
            if (error || !keep)
                return self->Close();
            self->NextRequest();
        });
    }

    /// Answers a request that cannot be read, and closes once the client has had the answer.
    void Refuse(int status) {
        parser_.reset();
        response_.emplace(Refusal(status));
        stream_.expires_after(kWriteTimeout);
        http::async_write(stream_, *response_, [self = shared_from_this()](beast::error_code error, size_t) {
            self->response_.reset();
            if (error)
                return self->Close();
            beast::error_code ignored;
            self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
            self->stream_.expires_after(kLingerAfterRefusal);
            self->Drain();
        });
    }

    void Drain() {
        buffer_.clear();
        stream_.async_read_some(buffer_.prepare(kReadChunk),
                                [self = shared_from_this()](beast::error_code error, size_t) {
                                    if (error)
                                        return self->Close();
                                    self->Drain();
                                });
    }

    void Close() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
    }

    beast::tcp_stream stream_;
    const TRespond& respond_;
    beast::flat_buffer buffer_;
    std::optional<TParser> parser_;
    std::optional<TResponse> response_;
    std::chrono::steady_clock::time_point deadline_;
    size_t served_ = 0;
    bool continued_ = false;
};

/// Lets this process open as many files as the system allows it, so that each connection that a client opens can
/// be served.
void RaiseFileLimit() {
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
}

} // namespace

struct TConnections::TLoop {
    asio::io_context Context{1};
    tcp::acceptor Acceptor{Context};
    asio::steady_timer Pause{Context};
    TRespond Respond;

    void Accept() {
        Acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
            if (!error) {
                beast::error_code ignored;
                socket.set_option(tcp::no_delay(true), ignored);
                std::make_shared<TConnection>(std::move(socket), Respond)->NextRequest();
            } else if (error == asio::error::no_descriptors || error == asio::error::no_buffer_space ||
                       error == asio::error::no_memory) {
                // The connection waits in the queue until a file is free.
                Pause.expires_after(kPauseWithoutFiles);
                return Pause.async_wait([this](beast::error_code) { Accept(); });
            }
            Accept();
        });
    }
};

TConnections::TConnections(int port) : loop_(std::make_unique<TLoop>()) {
    RaiseFileLimit();
    const tcp::endpoint endpoint(asio::ip::make_address(kLoopbackAddress), uint16_t(port));
    beast::error_code error;
    loop_->Acceptor.open(endpoint.protocol(), error);
    // Lets a new server take the port of one that has just ended, but never share it with one that runs.
    if (!error)
        loop_->Acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error)
        loop_->Acceptor.bind(endpoint, error);
    // A queue as long as the system allows, for a client that checks twenty timetables at once.
    if (!error)
        loop_->Acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error)
        throw TError(QString("cannot listen on port %1; is another server running?").arg(port));
}

TConnections::~TConnections() = default;

int TConnections::Port() const {
    return loop_->Acceptor.local_endpoint().port();
}

void TConnections::Serve(TRespond respond) {
    loop_->Respond = std::move(respond);
    loop_->Accept();
    loop_->Context.run();
    throw TError("cannot accept connections");
}

} // namespace norvel::localserver
