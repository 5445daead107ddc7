#pragma once

#include <memory>

namespace httplib {
class Server;
}

namespace norvel::localserver {

class TService;

/// Carries requests between HTTP on the loopback address and a service.
class THttpServer {
public:
    /// Takes the port at once; 0 asks for any free one. Throws TError when it is in use.
    explicit THttpServer(int port);
    ~THttpServer();

    int Port() const { return port_; }
    /// Answers requests until the process is ended.
    void Serve(TService& service);

private:
    std::unique_ptr<httplib::Server> server_;
    int port_;
    int socket_ = -1;
};

} // namespace norvel::localserver
