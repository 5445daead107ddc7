#pragma once

#include "foundation/settings/Endpoints.h"
#include "foundation/tables/PictureNames.h"
#include "stations/db/Database.h"
#include "stations/queries/Choice.h"

// Airlines, addresses of outside pages, station spots and operator texts. Failures give empty results.

namespace norvel {

/// The airlines in the order of their codes.
TChoices ListAirlines(const TDatabase& database);
/// The airlines in table order, for LookupAirlineImage.
std::vector<TAirline> ListAirlineImages(const TDatabase& database);

/// The beginning of an outside page's address by its key: "HOTEL", "MAP", "NORIKAEDX", "SYUDENDX", ...; one on
/// the local server follows `endpoints` (TEndpoints::LinkUrl).
QString GetLinkUrl(const TDatabase& database, const TEndpoints& endpoints, const QString& key);
/// The air-ticket reservation page.
QString GetReserveLinkUrl(const TDatabase& database, const TEndpoints& endpoints);
QString GetWeatherLinkUrl(const TDatabase& database, const TEndpoints& endpoints, const QString& station);

bool CheckStationHasSpots(const TDatabase& database, const QString& station);

/// One category of places around a station, with the page that lists them.
struct TSpotLink {
    QString Name;
    QString Url;

    bool operator==(const TSpotLink&) const = default;
};
std::vector<TSpotLink> ListStationSpotLinks(const TDatabase& database, const TEndpoints& endpoints,
                                            const QString& station, const QString& oem, const QString& media);

/// "【name】", a backslash and "n" as the line-break mark, and the operator's text.
QString GetOperatorInfoText(const TDatabase& database, const QString& operatorCode);

} // namespace norvel
