#pragma once

#include "localserver/Connections.h"

namespace norvel::localserver {

class TService;

/// Carries requests between HTTP on the loopback address and a service.
class THttpServer {
public:
    /// Takes the port at once; 0 asks for any free one. Throws TError when it is in use.
    explicit THttpServer(int port) : connections_(port) {}

    int Port() const { return connections_.Port(); }
    /// Answers requests until the process is ended.
    void Serve(TService& service);

private:
    TConnections connections_;
};

} // namespace norvel::localserver
