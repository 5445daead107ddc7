#pragma once

#include "platform/Error.h"

namespace norvel {

inline constexpr char kCommunicationError[] = "通信エラー";
inline constexpr char kCancelled[] = "中止"; ///< marks a cancel and is never shown
inline constexpr char kOverAccess[] = "OVERACCESS";
inline constexpr char kNoBusFound[] = "BUS_CD_6";
inline constexpr char kNoRouteFound[] = "経路が求まりませんでした。";

/// No try reached the server, as opposed to a server that answered with an error.
class TTransportError : public TError {
public:
    TTransportError() : TError(kCommunicationError) {}
};

/// The user cancelled the exchange.
class TCancelledError : public TError {
public:
    TCancelledError() : TError(kCancelled) {}
};

/// A reply could not be saved.
inline TError FileCreationError(const QString& path) {
    return TError(path + "ファイルの作成に失敗しました。");
}

} // namespace norvel
