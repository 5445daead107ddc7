#pragma once

#include <QString>

#include <vector>

namespace norvel {

/// The proxy that requests go through.
struct TProxy {
    bool InUse = false;
    QString Host;
    QString Port = "0";
    QString User;
    QString Password;
    bool FallBackToDirect = true; ///< after a failed try through the proxy, the next one goes direct

    bool operator==(const TProxy&) const = default;
};

/// Takes host and port from "host:port" or from the "http" entry of "scheme=host:port;...".
void ParseProxyServerText(const QString& text, TProxy& proxy);

/// Takes the desktop's fixed proxy, when it has one, and tells whether it had. For users with `IEOption` on.
bool ReadBrowserProxySettings(TProxy& proxy);

/// One entry of a proxy script's answer; the host is empty for a direct connection.
struct TProxyListEntry {
    QString Host;
    QString Port;

    bool IsDirect() const { return Host.isEmpty(); }
    /// Makes this entry the way that `proxy` describes; user and password stay.
    void ApplyTo(TProxy& proxy) const;
};

/// Reads "PROXY host:port; DIRECT". Empty entries and proxy entries without a numeric port are left out.
std::vector<TProxyListEntry> ParseProxyList(const QString& list);

} // namespace norvel
