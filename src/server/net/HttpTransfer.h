#pragma once

#include "foundation/settings/Proxy.h"

#include <QByteArrayList>

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>

namespace norvel {

/// One HTTP/1.0 request: a POST when it has a body, else a GET.
struct THttpRequest {
    QByteArray Url;
    std::optional<QByteArray> Body;
    TProxy Proxy;
    std::chrono::milliseconds ReadTimeout{};
    /// Called on the transferring thread with the bytes received and the size announced (0 when there is none).
    std::function<void(qint64, qint64)> OnProgress;
};

/// The reply exactly as it arrived; a gzip body is still compressed.
struct THttpReply {
    bool Succeeded = false; ///< complete, and not an error status
    int StatusCode = 0;
    QByteArrayList Headers;
    QByteArray Body;

    /// The value of a header, whose name is matched without regard to case; empty when it is absent.
    QByteArray Header(const QByteArray& name) const;
};

/// Blocks until the transfer ends, times out or is stopped. Speaks only http and https and follows no redirect.
THttpReply PerformHttp(const THttpRequest& request, const std::stop_token& stop);

} // namespace norvel
