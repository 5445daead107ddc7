#include "stations/queries/LinkQueries.h"

namespace norvel {

TChoices ListAirlines(const TDatabase& database) {
    return ToChoices(database.Rows("SELECT D00_COL3, D00_COL2 FROM D0000000 ORDER BY D00_COL3"));
}

std::vector<TAirline> ListAirlineImages(const TDatabase& database) {
    std::vector<TAirline> airlines;
    for (const TRow& row : database.Rows("SELECT D00_COL2, D00_COL4, D00_COL5 FROM D0000000 ORDER BY rowid"))
        airlines.push_back({row.Deciphered(0), row.Deciphered(1), row.Deciphered(2)});
    return airlines;
}

QString GetLinkUrl(const TDatabase& database, const TEndpoints& endpoints, const QString& key) {
    return endpoints.LinkUrl(
        database.FirstRow("SELECT D70_COL2 FROM D7000000 WHERE D70_COL1 = ?", {key}).Deciphered(0));
}

QString GetReserveLinkUrl(const TDatabase& database, const TEndpoints& endpoints) {
    return GetLinkUrl(database, endpoints, "RESERVE");
}

QString GetWeatherLinkUrl(const TDatabase& database, const TEndpoints& endpoints, const QString& station) {
    const QString base = GetLinkUrl(database, endpoints, "TENKI");
    return base.isEmpty() ? base : base + "eki=" + station;
}

bool CheckStationHasSpots(const TDatabase& database, const QString& station) {
    return database.FirstRow("SELECT 1 FROM D5000000 WHERE D50_COL1 = ? LIMIT 1", {SqlCode(station)}).Exists();
}

std::vector<TSpotLink> ListStationSpotLinks(const TDatabase& database, const TEndpoints& endpoints,
                                            const QString& station, const QString& oem, const QString& media) {
    const QString base = GetLinkUrl(database, endpoints, "SPOT");
    if (base.isEmpty())
        return {};
    const TRows rows =
        database.Rows("SELECT DISTINCT DA0_COL2, D50_COL2 FROM D5000000 JOIN DA000000 ON D50_COL2 = DA0_COL1 "
                      "WHERE D50_COL1 = ? ORDER BY D50_COL2",
                      {SqlCode(station)});
    std::vector<TSpotLink> links;
    for (const TRow& row : rows) {
        const QString query = QString("area=0&stationcd=%1&lclasscd=%2&oem=%3&media=%4")
                                  .arg(station, row.Number(1).rightJustified(2, '0'), oem, media);
        links.push_back({row.Deciphered(0), base + query});
    }
    return links;
}

QString GetOperatorInfoText(const TDatabase& database, const QString& operatorCode) {
    const TRow row =
        database.FirstRow("SELECT DH0_COL2, DH0_COL3 FROM DH000000 WHERE DH0_COL1 = ?", {SqlCode(operatorCode)});
    return row.Exists() ? "【" + row.Deciphered(0) + "】\\n" + row.Deciphered(1) : QString();
}

} // namespace norvel
