#pragma once

#include "server/requests/ServerTime.h"

namespace norvel {

/// The proxy list that the desktop's auto-configuration script gives for our server; "DIRECT" when there is none.
QString DetectAutoProxy(const TServerSession& session, const std::stop_token& stop = {});
/// The same for the script at this address. One on the web is kept as "proxy.pac" beside the programs.
QString DetectAutoProxy(const TServerSession& session, const QString& autoConfigUrl, const std::stop_token& stop = {});

/// For `IEOption`, without asking our server: gives the session the desktop's fixed proxy, else the first entry of
/// the script's answer when that is a proxy.
void ApplyBrowserProxy(TServerSession& session, const std::stop_token& stop = {});

/// The first exchange of a program: finds the way to the server (by the desktop's settings when `ieOption` is on)
/// and gives the session the server's date. Never throws.
TServerDateTime ConnectToServer(TServerSession& session, bool ieOption, const std::stop_token& stop = {});

} // namespace norvel
