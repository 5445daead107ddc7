#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace norvel::localserver {

/// A request as it came, whole: its method, its target (the path and any query, undecoded), the headers that the
/// server reads, and its body.
struct THttpRequest {
    std::string Method;
    std::string Target;
    std::string AcceptEncoding;
    std::string Body;
};

/// What goes back for a request; the length and whether the connection is kept are added to the headers.
struct THttpResponse {
    int Status = 200;
    std::string ContentType;
    std::map<std::string, std::string> Headers;
    std::string Body;
};

using TRespond = std::function<THttpResponse(const THttpRequest&)>;

/// Which workers answer a request. Light requests (the time, notices) have threads of their own, so that a crowd of
/// searches never holds them back; searches share the cores.
enum class TLane { Light, Search };
using TLaneOf = std::function<TLane(const THttpRequest&)>;

/// How much the connections take on at once, and how long they wait for a client.
struct TConnectionLimits {
    /// Requests of each lane in progress at once, waiting for a worker or being answered; one more is refused with
    /// 503 and `Retry-After`.
    size_t MostSearches = 64;
    size_t MostLight = 256;
    size_t LightThreads = 2;
    /// A kept connection gets this long for its next request, and each request this long from its first byte to
    /// arrive whole: a request that has not is refused with 408.
    std::chrono::milliseconds KeepAliveWait = std::chrono::seconds(5);
    std::chrono::milliseconds RequestDeadline = std::chrono::seconds(10);
};

/// The connections of the loopback port. One thread waits for all of them and reads their requests, so that a
/// silent or slow client holds back nobody else and costs no thread, while workers answer the requests that have
/// arrived whole: searches on the shared workers, light requests on threads of their own. A reply may take 10 s to be
/// taken. Requests sent together are answered in order. A request that cannot be read gets one refusal, and the
/// connection is closed. A request whose client has gone before a worker took it is not answered at all.
class TConnections {
public:
    /// Takes the port at once; 0 asks for any free one. Throws TError when it is in use.
    explicit TConnections(int port, const TConnectionLimits& limits = {});
    ~TConnections();
    TConnections(const TConnections&) = delete;
    TConnections& operator=(const TConnections&) = delete;

    int Port() const;
    /// Accepts connections and answers their requests with `respond` until Stop is called; once only. `respond` is
    /// called on the workers, several requests at once; where it throws, the request gets 500. `laneOf` is called on
    /// the thread that reads the requests, and what is thrown there (by it, or when memory runs out) ends the serving:
    /// Serve throws it again once no worker answers a request any more.
    void Serve(TRespond respond, TLaneOf laneOf);
    /// Makes Serve return once no worker answers a request any more; from any thread.
    void Stop();

private:
    struct TLoop;
    std::unique_ptr<TLoop> loop_;
};

} // namespace norvel::localserver
