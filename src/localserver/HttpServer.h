#pragma once

#include "localserver/Connections.h"

namespace norvel::localserver {

class TService;

/// Carries requests between HTTP on the loopback address and a service.
class THttpServer {
public:
    /// Takes the port at once; 0 asks for any free one. Throws TError when it is in use.
    explicit THttpServer(int port, const TConnectionLimits& limits = {}) : connections_(port, limits) {}

    int Port() const { return connections_.Port(); }
    /// Answers requests until the process is ended. Requests that search the timetables share the workers; the
    /// others, which take next to no time, never wait behind them.
    void Serve(TService& service);

private:
    TConnections connections_;
};

} // namespace norvel::localserver
