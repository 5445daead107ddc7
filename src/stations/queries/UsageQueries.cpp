#include "stations/queries/UsageQueries.h"

#include <algorithm>

#include "foundation/collections/HashMap.h"
#include "foundation/text/CommaText.h"
#include "foundation/text/Numbers.h"
#include "stations/db/Schema.h"
#include "stations/queries/RoutePoint.h"

namespace norvel {
namespace {

constexpr int kViaCount = 4;
constexpr int kKeptTimetables = 20;
constexpr int kLastTrainKind = 2;
constexpr char kNoHour[] = "99";

/// One end of a request: a point with its position, or a station without one.
TRoutePoint EndOf(const QString& code, const char* pointCode, const QString& pointText) {
    return code == pointCode ? ParseRoutePoint(pointText) : TRoutePoint{{}, code, {}, {}};
}

/// The values of LA0_COL1 to LA0_COL8.
TSqlValues ConditionKey(const THashString& request) {
    const TRoutePoint board = EndOf(request.Get("SF"), kBoardPointCode, request.Get("VNN1"));
    const TRoutePoint alight = EndOf(request.Get("ST"), kAlightPointCode, request.Get("VNN2"));
    const QString hour = request.Get("TM").left(2);
    return {SqlCode(board.Code),
            SqlCode(alight.Code),
            request.Get("api") == "Shuden" ? TSqlValue(kLastTrainKind) : SqlCode(request.Get("SR")),
            hour.isEmpty() ? QString(kNoHour) : hour,
            board.Latitude,
            board.Longitude,
            alight.Latitude,
            alight.Longitude};
}

/// The stored "station=minutes" entries after the change that the request's "NT" asks for.
QString UpdatedTransferTimes(const QString& stored, const THashString& request) {
    if (request.Get("NM") != "1")
        return {};
    const QString key = QString::number(HexCodeToInt(request.Get("NT").mid(4, 4))) + '=';
    const QString minutes = request.Get("NT").mid(9, 3);
    const QString entry = key + QString::number(HexCodeToInt('0' + minutes));

    QStringList entries = SplitCommaText(stored);
    const auto found = std::ranges::find_if(entries, [&](const QString& each) { return each.startsWith(key); });
    if (minutes == "000") {
        if (found != entries.end())
            entries.erase(found);
    } else if (found != entries.end()) {
        *found = entry;
    } else {
        entries << entry;
    }
    return entries.join(',');
}

} // namespace

void CountStationUse(const TDatabase& database, const QString& station, const TClock& clock) {
    database.TryRunSql(
        "INSERT INTO L5000000 VALUES (?, '', '0', ?, 0) ON CONFLICT DO UPDATE SET L50_COL5 = IFNULL(L50_COL5, 0) + 1",
        {SqlCode(station), clock.Now().toString("yyyyMMddHHmm")});
}

void CountStationPairUse(const TDatabase& database, const QString& board, const QString& alight,
                         const QStringList& vias, const QString& timeStamp) {
    QStringList given = vias;
    given.removeAll(QString());
    TSqlValues values{SqlCode(board), SqlCode(alight)};
    for (int via = 0; via < kViaCount; ++via)
        values.push_back(SqlCodeOrNull(given.value(via)));
    values.push_back(timeStamp);
    database.TryRunSql(
        "INSERT INTO L4000000 VALUES (?, ?, ?, ?, ?, ?, '0', ?, 0) ON CONFLICT DO UPDATE SET L40_COL9 = L40_COL9 + 1",
        values);
}

std::vector<TRegisteredStation> ListRegisteredStations(const TDatabase& database) {
    const TRows rows =
        database.Rows("SELECT L50_COL1, D20_COL2, L50_COL2, L50_COL3, L50_COL5 FROM L5000000 L "
                      "JOIN D2000000 ON D20_COL1 = L50_COL1 ORDER BY L50_COL3 DESC, L50_COL5 DESC, L.rowid");
    std::vector<TRegisteredStation> stations;
    for (const TRow& row : rows)
        stations.push_back({row.Text(0), row.Deciphered(1), row.Deciphered(2), row.Text(3) == "1", row.Int(4)});
    return stations;
}

void RecordTimetableStationUse(const TDatabase& database, const TTimetableUse& use) {
    if (use.TimeStamp.isEmpty())
        return;
    database.TryTransaction({kTimetableUseTable}, [&](TConnection& connection) {
        const TSqlValues key{SqlCode(use.Key.Station), SqlCode(use.Key.Line), SqlCode(use.Key.Direction)};
        if (!connection.FirstRow("SELECT 1 FROM LB000000 WHERE (LB0_COL1, LB0_COL2, LB0_COL3) = (?, ?, ?)", key)
                 .Exists()) {
            connection.RunSql("DELETE FROM LB000000 WHERE rowid NOT IN (SELECT rowid FROM LB000000 "
                              "ORDER BY LB0_COL8 DESC, LB0_COL6 DESC, LB0_COL1, LB0_COL2, LB0_COL3 LIMIT ?)",
                              {kKeptTimetables - 1});
        }
        connection.RunSql(
            "INSERT INTO LB000000 VALUES (?1, ?2, ?3, ?4, ?5, 1, ?6, ?7) ON CONFLICT DO UPDATE "
            "SET LB0_COL4 = ?4, LB0_COL5 = ?5, LB0_COL6 = LB0_COL6 + (?6 = '0'), LB0_COL7 = ?6, LB0_COL8 = ?7",
            {SqlCode(use.Key.Station), SqlCode(use.Key.Line), SqlCode(use.Key.Direction), use.DayType, use.Date,
             use.Revised ? "1" : "0", use.TimeStamp});
    });
}

std::optional<std::vector<TUsedTimetable>> ListUsedTimetables(const TDatabase& database) {
    const std::optional<TRows> rows = database.TryRunSql(
        "SELECT DISTINCT D20_COL2, DF0_COL2, DE0_COL2, LB0_COL1, LB0_COL2, LB0_COL3, LB0_COL5, LB0_COL4, LB0_COL8, "
        "LB0_COL7, LB0_COL6 FROM LB000000 JOIN D2000000 ON LB0_COL1 = D20_COL1 JOIN DF000000 ON LB0_COL2 = DF0_COL1 "
        "JOIN DD000000 ON LB0_COL2 = DD0_COL1 AND LB0_COL1 = DD0_COL2 AND LB0_COL3 = DD0_COL3 "
        "JOIN DE000000 ON DD0_COL4 = DE0_COL1 ORDER BY LB0_COL8 DESC, LB0_COL6 DESC, LB0_COL1, LB0_COL2, LB0_COL3");
    if (!rows)
        return std::nullopt;
    std::vector<TUsedTimetable> saved;
    for (const TRow& row : *rows) {
        const TUsedTimetable entry{
            {{row.Text(3), row.Text(4), row.Text(5)}, row.Text(6), row.Text(7), row.Text(8), row.Text(9) == "1"},
            row.Deciphered(0),
            row.Deciphered(1),
            row.Deciphered(2)};
        if (!QStringList{entry.StationName, entry.LineName, entry.DirectionName, entry.Use.DayType, entry.Use.Date}
                 .contains(QString()))
            saved.push_back(entry);
    }
    return saved;
}

void RecordSearchConditions(const TDatabase& database, const THashString& parameters) {
    if (parameters.Get("api") != "Norikae" && parameters.Get("api") != "Shuden")
        return;
    database.TryTransaction({kConditionTable}, [&](TConnection& connection) {
        TSqlValues values = ConditionKey(parameters);
        const TRow known = connection.FirstRow(
            "SELECT LA0_COL20, LA0_COL21 FROM LA000000 WHERE (LA0_COL1, LA0_COL2, LA0_COL3, LA0_COL4, "
            "LA0_COL5, LA0_COL6, LA0_COL7, LA0_COL8) = (?, ?, ?, ?, ?, ?, ?, ?)",
            values);
        for (const char* name : {"SV1", "SV2", "SV3", "SV4", "CV", "RP", "EP", "AIR", "TU", "DC", "TP"})
            values.push_back(parameters.Get(name));
        values.push_back(known.Exists() ? UpdatedTransferTimes(known.Text(0), parameters) : parameters.Get("NT"));
        values.push_back(known.Int(1) + 1);
        connection.RunSql("REPLACE INTO LA000000 VALUES (" + SqlPlaceholders(std::ssize(values)) + ")", values);
    });
}

QString GetCommuterPassCodes(const TDatabase& database) {
    return database.FirstRow("SELECT L30_COL1 FROM L3000000 ORDER BY rowid").Text(0);
}

QString GetCommuterPassSection(const TDatabase& database) {
    return database.FirstRow("SELECT L30_COL2 FROM L3000000 ORDER BY rowid").Deciphered(0);
}

} // namespace norvel
