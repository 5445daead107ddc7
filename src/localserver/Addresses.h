#pragma once

#include <QString>

namespace norvel::localserver {

inline constexpr int kDefaultPort = 8740;
inline constexpr char kLoopbackAddress[] = "127.0.0.1";
inline constexpr char kPageFolder[] = "/tarvo/cgi-bin/";

inline QString OriginOf(int port) {
    return QString("http://%1:%2").arg(kLoopbackAddress).arg(port);
}

inline QString PageAddress(const QString& origin, const QString& page) {
    return origin + kPageFolder + page;
}

} // namespace norvel::localserver
