#pragma once

#include "foundation/tables/PictureNames.h"
#include "stations/db/Database.h"
#include "stations/queries/Choice.h"

// Airlines, addresses of outside pages, station spots and operator texts. Failures give empty results.

namespace norvel {

/// The airlines in the order of their codes.
TChoices ListAirlines(const TDatabase& database);
/// The airlines in table order, for LookupAirlineImage.
std::vector<TAirline> ListAirlineImages(const TDatabase& database);

/// The beginning of an outside page's address by its key: "HOTEL", "MAP", "NORIKAEDX", "SYUDENDX", ...
QString GetLinkUrl(const TDatabase& database, const QString& key);
/// The air-ticket reservation page.
QString GetReserveLinkUrl(const TDatabase& database);
QString GetWeatherLinkUrl(const TDatabase& database, const QString& station);

bool CheckStationHasSpots(const TDatabase& database, const QString& station);

/// One category of places around a station, with the page that lists them.
struct TSpotLink {
    QString Name;
    QString Url;

    bool operator==(const TSpotLink&) const = default;
};
std::vector<TSpotLink> ListStationSpotLinks(const TDatabase& database, const QString& station, const QString& oem,
                                            const QString& media);

/// "【name】", a backslash and "n" as the line-break mark, and the operator's text.
QString GetOperatorInfoText(const TDatabase& database, const QString& operatorCode);

} // namespace norvel
