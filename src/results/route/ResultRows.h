#pragma once

#include "foundation/model/Route.h"
#include "foundation/text/Color.h"

namespace norvel {

inline constexpr char kMainRouteKey[] = "\"main\"";
inline constexpr char kSubRouteKey[] = "\"sub\"";

/// One route as the result list shows it.
struct TResultRow {
    QStringList Lines;
    QString Key;
    TColor BandColor = 0;
};

/// Makes the rows of a result's routes in order, numbering all but the sub-routes.
class TResultRowMaker {
public:
    explicit TResultRowMaker(bool passFare) : passFare_(passFare) {}

    /// `previousKey` is the key of the row that this one updates: a sub-route searched again stays one.
    /// Throws TError for a route that lacks something.
    TResultRow Next(const TRoute& route, const QString& previousKey = {});

private:
    bool passFare_;
    int number_ = 0;
};

} // namespace norvel
