#pragma once

#include <QString>

#include <chrono>
#include <optional>

namespace norvel {

inline constexpr std::chrono::milliseconds kPacTimeLimit{3000};

/// The answer of a proxy auto-configuration script's FindProxyForURL for the host, such as "DIRECT"; nothing on any
/// failure. The script runs in a bare engine without files, processes or network, and is stopped at the time limit.
std::optional<QString> FindProxyFromPacScript(const QString& script, const QString& host,
                                              std::chrono::milliseconds timeLimit = kPacTimeLimit);
std::optional<QString> FindProxyFromPacFile(const QString& path, const QString& host);

/// The script followed by the helper functions that such scripts call.
QString AddPacHelperFunctions(const QString& script);

/// The first IPv4 address of this computer's host name; empty when it has none.
QString GetLocalIpAddress();

} // namespace norvel
