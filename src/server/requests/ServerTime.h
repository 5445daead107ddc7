#pragma once

#include "server/requests/ServerRcvs.h"

namespace norvel {

/// Asks for the server's date and time, which arrive in the reply header.
class TServerTime : public TServerRcvs {
public:
    using TServerRcvs::TServerRcvs;
    void Execute() override;
};

/// The outcome of asking for the time.
struct TServerDateTime {
    static constexpr char kFailed[] = "99";
    static constexpr char kUserCancelled[] = "101";

    QString Status; ///< the answer code, or one of the two above
    QString Date;   ///< "yyyymmdd"; empty unless the status is "0"
    QString Time;   ///< "hhnnss"

    bool IsOk() const { return !Date.isEmpty(); }
};

/// None of these throws. An answer also becomes the session's current date.
TServerDateTime RequestServerDateTime(TServerSession& session, const TProxy& proxy, const std::stop_token& stop = {});
/// Through the session's proxy.
TServerDateTime FetchServerDateTime(TServerSession& session, const std::stop_token& stop = {});
/// The date alone; empty on any failure.
QString FetchServerDate(TServerSession& session, const std::stop_token& stop = {});
/// Tries the entries of a proxy script's answer and gives the session the way that works. A proxy that answers
/// wins over a direct entry before it.
TServerDateTime FetchServerTimeViaProxyList(TServerSession& session, const QString& proxyList,
                                            const std::stop_token& stop = {});

} // namespace norvel
