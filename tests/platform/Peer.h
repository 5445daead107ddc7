#pragma once

#include <QCoreApplication>

namespace norvel {

inline QString PeerPath() {
    return QCoreApplication::applicationDirPath() + "/platform_peer";
}

} // namespace norvel
