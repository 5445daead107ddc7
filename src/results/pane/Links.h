#pragma once

#include "foundation/settings/Endpoints.h"
#include "results/pane/StationInfo.h"

// The outside pages that a shown route leads to. An address is empty when the link table lacks its page.

namespace norvel {

class TDatabase;

/// UrlEncode, and also "&" and the double quote, so that a value from a reply can add no parameter.
QString EncodeLinkValue(const QString& value);
/// "&oem=…&media=…".
QString DistributionQuery(const TDistribution& distribution);

QString HotelUrl(const TDatabase& database, const TEndpoints& endpoints, const TStationInfo& station,
                 const TDistribution& distribution);
QString ExitInfoUrl(const TDatabase& database, const TEndpoints& endpoints, const TStationInfo& station,
                    const TDistribution& distribution);
QString GourmetUrl(const TDatabase& database, const TEndpoints& endpoints, const TStationInfo& station,
                   const TDistribution& distribution);
/// The query of the web-search page, without "?".
QString WebSearchQuery(const TStationInfo& station);
/// The airline's seat inquiry for a flight on a day.
QString SeatInquiryUrl(const QString& reserveLink, const TLine& flight, QDate date);

/// The two arguments of LaunchOutsideMap.
struct TOutsideMapLink {
    QString Place; ///< the code, then the distribution codes
    QString Point; ///< "&StCode=…&Lat=…&Lon=…" for a place; otherwise empty
};
TOutsideMapLink OutsideMapLink(const TStationInfo& station, const TDistribution& distribution);

} // namespace norvel
