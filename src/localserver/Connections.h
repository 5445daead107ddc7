#pragma once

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

/// The connections of the loopback port. One thread waits for all of them and reads their requests, so that a
/// silent or slow client holds back nobody else and costs no thread, while the shared workers answer the requests
/// that have arrived whole. A kept connection gets 5 s for its next request, and each request 10 s to arrive whole
/// from its first byte; a reply may take 10 s to be taken. Requests sent together are answered in order. A request
/// that cannot be read gets one refusal, and the connection is closed.
class TConnections {
public:
    /// Takes the port at once; 0 asks for any free one. Throws TError when it is in use.
    explicit TConnections(int port);
    ~TConnections();
    TConnections(const TConnections&) = delete;
    TConnections& operator=(const TConnections&) = delete;

    int Port() const;
    /// Accepts connections and answers their requests with `respond` until the process is ended. `respond` is
    /// called on the workers, several requests at once; it must not throw.
    void Serve(TRespond respond);

private:
    struct TLoop;
    std::unique_ptr<TLoop> loop_;
};

} // namespace norvel::localserver
