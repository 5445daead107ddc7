#pragma once

#include <QString>

namespace norvel {

/// The proxy that the user's browser would use.
struct TSystemProxy {
    bool ProxyEnable = false;
    QString ProxyServer;   ///< "host:port"
    QString AutoConfigURL; ///< the address of a proxy script
};

/// From `http_proxy`, else from the desktop's proxy settings.
TSystemProxy ReadSystemProxy();

} // namespace norvel
