#pragma once

#include "server/requests/ServerRcvs.h"

#include <optional>

namespace norvel {

/// Asks for the short link under which a mobile phone can open a search.
/// The answer code "88" (wrong date) is left to the caller.
class TWebPushId : public TServerRcvs {
public:
    /// `routeIndex` is the route tab shown, when the search is that of the route page.
    TWebPushId(TServerSession& session, THashString params, std::optional<int> routeIndex,
               const std::stop_token& stop = {});

    void Execute() override;

    const QString& Id() const { return id_; }
    const QString& ExpireDate() const { return expireDate_; }

private:
    THashString params_;
    QString id_;
    QString expireDate_;
};

} // namespace norvel
