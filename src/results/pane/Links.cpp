#include "results/pane/Links.h"

#include "foundation/text/UrlCoding.h"
#include "stations/queries/LinkQueries.h"

namespace norvel {
namespace {

QString Param(const char* name, const QString& value) {
    return QString('&') + name + '=' + EncodeLinkValue(value);
}

QString OptionalParam(const char* name, const QString& value) {
    return value.isEmpty() ? QString() : Param(name, value);
}

QString PageOf(const TDatabase& database, const TEndpoints& endpoints, const QString& linkKey, const QString& query) {
    const QString link = GetLinkUrl(database, endpoints, linkKey);
    return link.isEmpty() ? link : link + query;
}

QString ClockDigits(const TStationPoint& point) {
    return point.Time->Hour + point.Time->Minute;
}

} // namespace

QString EncodeLinkValue(const QString& value) {
    return UrlEncode(value).replace('&', "%26").replace('"', "%22");
}

QString DistributionQuery(const TDistribution& distribution) {
    return "&oem=" + distribution.Oem + "&media=" + distribution.Media;
}

QString HotelUrl(const TDatabase& database, const TEndpoints& endpoints, const TStationInfo& station,
                 const TDistribution& distribution) {
    const TDate& date = station.SearchDate;
    return PageOf(database, endpoints, "HOTEL",
                  "eki=" + EncodeLinkValue(station.Code) + Param("year", date.Year) + Param("month", date.Month) +
                      Param("day", date.Day) + DistributionQuery(distribution));
}

QString ExitInfoUrl(const TDatabase& database, const TEndpoints& endpoints, const TStationInfo& station,
                    const TDistribution& distribution) {
    return PageOf(database, endpoints, "SPOT",
                  "area=0" + Param("stationcd", station.SpotCode) + "&lclasscd=1000" + DistributionQuery(distribution) +
                      OptionalParam("eifrom", station.ExitFromKey) + OptionalParam("eito", station.ExitToKey));
}

QString GourmetUrl(const TDatabase& database, const TEndpoints& endpoints, const TStationInfo& station,
                   const TDistribution& distribution) {
    for (const TSpotLink& link :
         ListStationSpotLinks(database, endpoints, station.SpotCode, distribution.Oem, distribution.Media)) {
        if (link.Name == u"グルメ（goo）")
            return link.Url;
    }
    return {};
}

QString WebSearchQuery(const TStationInfo& station) {
    return "st=" + EncodeLinkValue(station.Name);
}

QString SeatInquiryUrl(const QString& reserveLink, const TLine& flight, QDate date) {
    const QString day = date.toString("yyyyMMdd");
    return reserveLink + "DEP=" + EncodeLinkValue(flight.StationFrom->Code) + Param("ARR", flight.StationTo->Code) +
           Param("LINE", flight.LineName) + Param("MONTH", day.left(6)) + Param("DAY1", day.mid(6, 1)) +
           Param("DAY2", day.mid(7, 1)) + Param("DEP_T", ClockDigits(*flight.StationFrom)) +
           Param("ARR_T", ClockDigits(*flight.StationTo));
}

TOutsideMapLink OutsideMapLink(const TStationInfo& station, const TDistribution& distribution) {
    TOutsideMapLink link{EncodeLinkValue(station.Code) + DistributionQuery(distribution), {}};
    if (station.IsPlace())
        link.Point =
            Param("StCode", station.PlaceStCode) + Param("Lat", station.Latitude) + Param("Lon", station.Longitude);
    return link;
}

} // namespace norvel
