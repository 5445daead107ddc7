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

#include <cerrno>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>

namespace norvel::localserver {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using asio::ip::tcp;
using namespace std::chrono_literals;

constexpr auto kWriteTimeout = 10s;
/// After a refusal, what the client still sends is read and dropped for this long, so that the refusal reaches it
/// before the connection is closed.
constexpr auto kLingerAfterRefusal = 2s;
/// Once accepting fails for a reason that lasts, such as a process or a system without free files, it waits this long
/// before it tries again.
constexpr auto kPauseAfterAcceptFailure = 50ms;
/// A client refused for a crowd is told to ask again after this many seconds.
constexpr char kRetryAfterSeconds[] = "1";
constexpr size_t kMostRequestsOfAConnection = 1000;
constexpr uint32_t kLargestHead = 16 * 1024;
constexpr uint64_t kLargestBody = 64 * 1024;
constexpr size_t kReadChunk = 16 * 1024;
/// Most requests fit in this; a connection that waits for one holds no more.
constexpr size_t kFirstReadChunk = 2 * 1024;

constexpr int kBadRequest = 400;
constexpr int kMethodNotAllowed = 405;
constexpr int kRequestTimeout = 408;
constexpr int kPayloadTooLarge = 413;
constexpr int kHeadTooLarge = 431;
constexpr int kInternalError = 500;
constexpr int kUnavailable = 503;

using TParser = http::request_parser<http::string_body>;
using TResponse = http::response<http::string_body>;

/// Whether a line of the head in `bytes` (all of it, or up to its empty line) ends in a line feed alone, which the
/// parser would wait on for ever. The first `checked` bytes were looked at before and are not again, so that a head
/// that comes a byte at a time is read once; `checked` grows to what has been looked at.
bool HasBareLineFeed(std::string_view bytes, size_t& checked) {
    const size_t end = std::min(bytes.find("\r\n\r\n", checked > 3 ? checked - 3 : 0), bytes.size());
    for (size_t at = bytes.find('\n', checked); at < end; at = bytes.find('\n', at + 1)) {
        if (at == 0 || bytes[at - 1] != '\r')
            return true;
    }
    checked = std::max(checked, end);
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

/// The path and query of a request's target, also of one in absolute form ("http://127.0.0.1:8740/cgi-bin/time.cgi"),
/// which an HTTP/1.1 server takes as well as the usual form.
std::string OriginForm(beast::string_view target) {
    for (const beast::string_view scheme : {beast::string_view("http://"), beast::string_view("https://")}) {
        if (target.size() < scheme.size() || !beast::iequals(target.substr(0, scheme.size()), scheme))
            continue;
        const beast::string_view rest = target.substr(scheme.size());
        const size_t path = rest.find_first_of("/?#");
        if (path == rest.npos || rest[path] == '#')
            return "/";
        return (rest[path] == '?' ? "/" : "") + std::string(rest.data() + path, rest.size() - path);
    }
    return std::string(target.data(), target.size());
}

/// What the connections share with the workers that answer their requests. A worker holds it while it answers, so
/// that it outlives the loop's run however that ends, and the loop waits for the workers before it goes.
class TServing {
public:
    TServing(TRespond respond, TLaneOf laneOf, const TConnectionLimits& limits, TWorkers& light)
        : Respond(std::move(respond)), LaneOf(std::move(laneOf)), Limits(limits), Light(light) {}

    /// Whether another request of `lane` may be taken on; the loop's thread only.
    bool Admit(TLane lane) {
        const size_t most = lane == TLane::Light ? Limits.MostLight : Limits.MostSearches;
        if (inProgress_[size_t(lane)] >= most)
            return false;
        ++inProgress_[size_t(lane)];
        return true;
    }
    void Done(TLane lane) { --inProgress_[size_t(lane)]; }

    /// Gives `task` to the workers of `lane`; it calls Finished as the last thing it does.
    void Give(TLane lane, std::function<void()> task) {
        {
            const std::lock_guard lock(mutex_);
            ++given_;
        }
        if (lane == TLane::Light)
            Light.PostNew(std::move(task));
        else
            TWorkers::Shared().PostNew(std::move(task));
    }
    void Finished() {
        const std::lock_guard lock(mutex_);
        if (--given_ == 0)
            finished_.notify_all();
    }
    /// Tells the requests that no worker has taken yet not to be answered, and waits until no worker answers one.
    void End() {
        Ending = true;
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [this] { return given_ == 0; });
    }

    const TRespond Respond;
    const TLaneOf LaneOf;
    const TConnectionLimits Limits;
    TWorkers& Light;
    std::atomic<bool> Ending = false;

private:
    size_t inProgress_[2] = {};
    std::mutex mutex_;
    std::condition_variable finished_;
    size_t given_ = 0;
};

/// One accepted connection, from its first request to its close. All but the answering runs on the loop's thread.
class TConnection : public std::enable_shared_from_this<TConnection> {
public:
    TConnection(tcp::socket socket, std::shared_ptr<TServing> serving)
        : stream_(std::move(socket)), deadline_(stream_.get_executor()), serving_(std::move(serving)),
          buffer_(kLargestHead + kLargestBody + 2 * kReadChunk) {}

    void NextRequest() {
        if (served_ == kMostRequestsOfAConnection)
            return Close();
        parser_.emplace();
        parser_->header_limit(kLargestHead);
        parser_->body_limit(kLargestBody);
        parser_->eager(true);
        continued_ = false;
        late_ = false;
        headChecked_ = 0;
        if (buffer_.size() > 0) {
            StartDeadline();
            return Parse();
        }
        buffer_.shrink_to_fit();
        stream_.expires_after(serving_->Limits.KeepAliveWait);
        Read(true);
    }

private:
    /// Reads what the client sends. The first byte of a request starts its deadline; a client that falls silent or
    /// stops sending within a request is told so.
    void Read(bool first) {
        if (!first)
            stream_.expires_never();
        asio::mutable_buffer space;
        try {
            space = buffer_.prepare(first ? kFirstReadChunk : kReadChunk);
        } catch (const std::length_error&) {
            return Refuse(kHeadTooLarge);
        }
        stream_.async_read_some(space, [self = shared_from_this(), first](beast::error_code error, size_t read) {
            self->buffer_.commit(read);
            if (self->late_)
                return self->Refuse(kRequestTimeout);
            if (error && !first && error == asio::error::eof)
                return self->Refuse(kBadRequest);
            if (error)
                return self->Close();
            if (first)
                self->StartDeadline();
            self->Parse();
        });
    }

    void StartDeadline() {
        deadline_.expires_after(serving_->Limits.RequestDeadline);
        deadline_.async_wait([self = shared_from_this()](beast::error_code error) {
            if (error || !self->parser_)
                return;
            self->late_ = true;
            beast::error_code ignored;
            self->stream_.socket().cancel(ignored);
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
                HasBareLineFeed(std::string_view(static_cast<const char*>(bytes.data()), bytes.size()), headChecked_))
                return Refuse(kBadRequest);
            beast::error_code error;
            const size_t used = parser_->put(bytes, error);
            buffer_.consume(used);
            headChecked_ -= std::min(headChecked_, used);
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
        deadline_.cancel();
        stream_.expires_never();
        http::request<http::string_body> request = parser_->release();
        parser_.reset();
        ++served_;
        const bool keep = request.keep_alive() && served_ < kMostRequestsOfAConnection;
        const bool head = request.method() == http::verb::head;
        THttpRequest asked{std::string(request.method_string()), OriginForm(request.target()),
                           std::string(request[http::field::accept_encoding]), std::move(request.body())};
        if (head)
            asked.Method = "GET";
        if (asked.Method != "GET" && asked.Method != "POST") {
            TResponse refusal = Refusal(kMethodNotAllowed);
            refusal.set(http::field::allow, "GET, HEAD, POST");
            refusal.keep_alive(keep);
            return Write(std::move(refusal), keep);
        }
        const TLane lane = serving_->LaneOf(asked);
        if (!serving_->Admit(lane)) {
            TResponse refusal = Refusal(kUnavailable);
            refusal.set(http::field::retry_after, kRetryAfterSeconds);
            refusal.keep_alive(keep);
            if (head)
                refusal.body().clear();
            return Write(std::move(refusal), keep);
        }
        serving_->Give(lane, [serving = serving_, self = shared_from_this(), asked = std::move(asked), keep, head,
                              lane]() mutable {
            // The connection goes before the loop is told, for the loop may end as soon as it is.
            std::exchange(self, nullptr)->AnswerOnWorker(asked, keep, head, lane);
            serving->Finished();
        });
        Watch();
    }

    /// Answers on a worker, unless the client has gone or the serving ends before a worker took the request.
    void AnswerOnWorker(const THttpRequest& asked, bool keep, bool head, TLane lane) {
        std::optional<TResponse> response;
        if (!gone_ && !serving_->Ending) {
            try {
                response.emplace(Response(asked, keep, head));
            } catch (...) {
                response.emplace(Refusal(kInternalError));
                response->keep_alive(keep);
            }
        }
        asio::post(stream_.get_executor(),
                   [self = shared_from_this(), response = std::move(response), keep, lane]() mutable {
                       self->serving_->Done(lane);
                       if (!response)
                           return self->Close();
                       self->Write(std::move(*response), keep);
                   });
    }

    TResponse Response(const THttpRequest& asked, bool keep, bool head) const {
        THttpResponse answer = serving_->Respond(asked);
        TResponse response(http::status(answer.Status), 11);
        for (const auto& [name, value] : answer.Headers)
            response.set(name, value);
        response.set(http::field::content_type, answer.ContentType);
        response.body() = std::move(answer.Body);
        response.keep_alive(keep);
        response.prepare_payload();
        if (head)
            response.body().clear();
        return response;
    }

    /// While a worker answers, notices a client that goes, so that its request is not answered at all; what the
    /// client sends meanwhile is kept for its next request.
    void Watch() {
        watching_ = true;
        stream_.socket().async_wait(tcp::socket::wait_read, [self = shared_from_this()](beast::error_code error) {
            self->watching_ = false;
            if (std::exchange(self->resume_, false))
                return self->NextRequest();
            if (error)
                return;
            asio::mutable_buffer space;
            try {
                space = self->buffer_.prepare(kReadChunk);
            } catch (const std::length_error&) {
                return; // full: the next request is refused when it is read
            }
            const ssize_t read =
                ::recv(self->stream_.socket().native_handle(), space.data(), space.size(), MSG_DONTWAIT);
            if (read == 0 || (read < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                self->gone_ = true;
                return;
            }
            self->buffer_.commit(size_t(std::max<ssize_t>(read, 0)));
            self->Watch();
        });
    }

    void Write(TResponse response, bool keep) {
        response_.emplace(std::move(response));
        stream_.expires_after(kWriteTimeout);
        http::async_write(stream_, *response_, [self = shared_from_this(), keep](beast::error_code error, size_t) {
            self->response_.reset();
            if (error || !keep)
                return self->Close();
            if (!self->watching_)
                return self->NextRequest();
            // The watch goes on until it is cancelled, and then the next request is read.
            self->resume_ = true;
            beast::error_code ignored;
            self->stream_.socket().cancel(ignored);
        });
    }

    /// Answers a request that cannot be read, and closes once the client has had the answer.
    void Refuse(int status) {
        deadline_.cancel();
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
        deadline_.cancel();
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
    }

    beast::tcp_stream stream_;
    asio::steady_timer deadline_;
    const std::shared_ptr<TServing> serving_;
    beast::flat_buffer buffer_;
    std::optional<TParser> parser_;
    std::optional<TResponse> response_;
    size_t served_ = 0;
    size_t headChecked_ = 0; ///< bytes of the head that were looked at for bare line feeds
    bool continued_ = false;
    bool late_ = false;     ///< the request did not arrive whole in time
    bool watching_ = false; ///< a watch for a client that goes is waiting
    bool resume_ = false;   ///< the reply is written: the watch's end reads the next request
    std::atomic<bool> gone_ = false;
};

/// Whether a failure to accept concerns only the connection that failed, which is gone, so that the next may be
/// taken at once. Any other, such as a process or system without free files, lasts a while.
bool ConcernsOneConnection(const beast::error_code& error) {
    if (error == asio::error::connection_aborted || error == asio::error::connection_reset)
        return true;
    if (error.category() != boost::system::system_category())
        return false;
    // Network faults of a connection still waiting in the queue, which Linux reports from accept.
    switch (error.value()) {
    case EPROTO:
    case ENOPROTOOPT:
    case ENETDOWN:
    case ENONET:
    case ENETUNREACH:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case EOPNOTSUPP:
        return true;
    default:
        return false;
    }
}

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
    explicit TLoop(const TConnectionLimits& limits) : Limits(limits), Light(std::max<size_t>(1, limits.LightThreads)) {}

    const TConnectionLimits Limits;
    asio::io_context Context{1};
    tcp::acceptor Acceptor{Context};
    asio::steady_timer Pause{Context};
    TWorkers Light;
    std::shared_ptr<TServing> Serving;

    void Accept() {
        Acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
            if (!error) {
                beast::error_code ignored;
                socket.set_option(tcp::no_delay(true), ignored);
                std::make_shared<TConnection>(std::move(socket), Serving)->NextRequest();
            } else if (!ConcernsOneConnection(error)) {
                // The connections wait in the queue until accepting can go on.
                Pause.expires_after(kPauseAfterAcceptFailure);
                return Pause.async_wait([this](beast::error_code) { Accept(); });
            }
            Accept();
        });
    }
};

TConnections::TConnections(int port, const TConnectionLimits& limits) : loop_(std::make_unique<TLoop>(limits)) {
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

void TConnections::Serve(TRespond respond, TLaneOf laneOf) {
    TLoop& loop = *loop_;
    loop.Serving = std::make_shared<TServing>(std::move(respond), std::move(laneOf), loop.Limits, loop.Light);
    loop.Accept();
    std::exception_ptr failure;
    try {
        loop.Context.run();
    } catch (...) {
        failure = std::current_exception();
    }
    // Whatever ended the run, the workers let go of the connections before the loop can go.
    loop.Serving->End();
    if (failure)
        std::rethrow_exception(failure);
}

void TConnections::Stop() {
    loop_->Context.stop();
}

} // namespace norvel::localserver
