#include "stations/queries/LandmarkQueries.h"

#include <algorithm>

#include "foundation/places/Codes.h"
#include "foundation/text/Tool.h"
#include "stations/db/Schema.h"

namespace norvel {
namespace {

/// What an entry holds besides its id and order. ReadContent and ContentValues follow this order.
constexpr char kContentColumns[] =
    "L80_COL2, L80_COL6, L80_COL18, L80_COL19, L80_COL20, L80_COL21, "
    "L80_COL3, L80_COL7, L80_COL8, L80_COL9, L80_COL10, L80_COL11, L80_COL12, L80_COL13, "
    "L80_COL14, L80_COL15, L80_COL16, L80_COL17";

void ReadContent(const TRow& row, int column, TLmEntry& entry) {
    const auto textOr = [](const QString& text, const char* absent) { return text.isEmpty() ? QString(absent) : text; };
    entry.Name = row.Deciphered(column++);
    entry.Reading = row.Deciphered(column++);
    entry.Latitude = row.Number(column++);
    entry.Longitude = row.Number(column++);
    entry.StartDate = textOr(row.Text(column++), kLandmarkOpenStart);
    entry.EndDate = textOr(row.Text(column++), kLandmarkOpenEnd);
    for (TLmAccess& access : entry.Stations)
        access = {row.Text(column++), row.Deciphered(column++), row.Number(column++), row.Number(column++)};
}

TSqlValues ContentValues(const TLmEntry& entry) {
    TSqlValues values{SqlEnciphered(entry.Name), SqlEnciphered(entry.Reading),
                      SqlCode(entry.Latitude),   SqlCode(entry.Longitude),
                      entry.StartDate,           entry.EndDate};
    for (const TLmAccess& access : entry.Stations) {
        const TSqlValue station = access.Code == kNoLandmarkStation ? TSqlValue() : SqlCode(access.Code);
        values.insert(values.end(),
                      {station, SqlEnciphered(access.Means), SqlCode(access.Minutes), SqlAmount(access.Charge)});
    }
    return values;
}

QString TimeStamp(const TClock& clock) {
    return clock.Now().toString("yyyyMMddHHmm");
}

QString IdOf(const QString& code) {
    const QString id = CodeToLandmarkId(code);
    return id.isEmpty() ? code : id;
}

bool IsTableEmpty(const TDatabase& database) {
    return database.FirstRow("SELECT COUNT(*) FROM L8000001").Text(0) == "0";
}

/// Stands in the lists while the user has no landmark of their own, on the network it belongs to.
bool OffersSample(const TDatabase& database) {
    return IsTableEmpty(database) && SampleLandmarkBelongs(database);
}

bool StandsForSample(const TDatabase& database, const QString& code) {
    return IdOf(code) == SampleLandmark().Code && OffersSample(database);
}

/// A station's name and the minutes from it.
using TAccessPart = std::pair<QString, int>;

QString AccessText(const std::vector<TAccessPart>& stations) {
    QStringList parts;
    for (const auto& [name, minutes] : stations) {
        if (name.isEmpty())
            break;
        parts << TTool::StationWithWord(name) + QString::number(std::max(minutes, 0)) + "分";
    }
    return parts.join(',');
}

int Maximum(const TDatabase& database, const QString& column) {
    const TRow row = database.FirstRow("SELECT MAX(" + column + ") FROM L8000001");
    return row.Exists() ? row.Int(0) : -1;
}

} // namespace

std::optional<std::vector<TLandmarkRow>> ListLandmarks(const TDatabase& database, const QString& date) {
    const auto rows = database.TryRunSql(
        "SELECT L80_COL1, L80_COL2, A.D20_COL2, L80_COL8, B.D20_COL2, L80_COL12, C.D20_COL2, L80_COL16 "
        "FROM L8000001 L LEFT JOIN D2000000 A ON L80_COL3 = A.D20_COL1 "
        "LEFT JOIN D2000000 B ON L80_COL10 = B.D20_COL1 LEFT JOIN D2000000 C ON L80_COL14 = C.D20_COL1 "
        "WHERE (L80_COL20 <= ?1 AND L80_COL21 >= ?1) OR (L80_COL20 IS NULL AND L80_COL21 IS NULL) "
        "ORDER BY L80_COL5 DESC, L.rowid",
        {date});
    if (!rows)
        return std::nullopt;
    std::vector<TLandmarkRow> landmarks;
    for (const TRow& row : *rows) {
        std::vector<TAccessPart> parts;
        for (int column = 2; column < row.ColumnCount(); column += 2)
            parts.emplace_back(row.Deciphered(column), row.Int(column + 1));
        landmarks.push_back({row.Text(0), row.Deciphered(1), AccessText(parts)});
    }
    return landmarks;
}

bool SampleLandmarkBelongs(const TDatabase& database) {
    // The nearest stations of the sample's landmark, as the sample network names them.
    static const std::pair<const char*, const char*> kStations[] = {{"2186", "桜木町"}, {"9313", "みなとみらい"}};
    return std::ranges::all_of(kStations, [&](const auto& station) {
        const auto rows =
            database.TryRunSql("SELECT D20_COL2 FROM D2000000 WHERE D20_COL1 = ?", {SqlCode(station.first)});
        return rows && !rows->empty() && rows->front().Deciphered(0) == station.second;
    });
}

TLandmarkRow SampleLandmarkRow(const TStationLists& stations) {
    const TLmEntry& sample = SampleLandmark();
    std::vector<TAccessPart> parts;
    for (const TLmAccess& access : sample.Stations)
        parts.emplace_back(stations.GetStationName(access.Code), access.Minutes.toInt());
    return {sample.Code, sample.Name, AccessText(parts)};
}

bool GetLandmark(const TDatabase& database, TLmEntry& entry) {
    const bool byName = entry.Code.isEmpty();
    const QString sql = QString("SELECT L80_COL1, L80_COL5, %1 FROM L8000001 WHERE %2 = ?")
                            .arg(kContentColumns, byName ? "L80_COL2" : "L80_COL1");
    const auto rows = database.TryRunSql(sql, {byName ? SqlEnciphered(entry.Name) : SqlCode(IdOf(entry.Code))});
    if (!rows) {
        entry = {.Code = IdOf(entry.Code), .Name = byName ? entry.Name : QString()};
        return false;
    }
    if (rows->empty()) {
        entry = SampleLandmark();
        return true;
    }
    entry.Code = rows->front().Text(0);
    entry.Order = rows->front().Text(1);
    ReadContent(rows->front(), 2, entry);
    return true;
}

TWriteResult InsertLandmark(const TDatabase& database, const TLmEntry& entry, const TClock& clock) {
    TSqlValues values = ContentValues(entry);
    values.insert(values.end(), {TimeStamp(clock), SqlCode(entry.Code), SqlCode(entry.Order)});
    const QString sql = QString("INSERT INTO L8000001 (%1, L80_COL4, L80_COL1, L80_COL5) VALUES (%2)")
                            .arg(kContentColumns, SqlPlaceholders(std::ssize(values)));
    return database.TryWriteSql(sql, values);
}

TWriteResult UpdateLandmark(const TDatabase& database, const TLmEntry& entry, const QString& oldName,
                            const TClock& clock) {
    TSqlValues values = ContentValues(entry);
    values.push_back(TimeStamp(clock));
    const QString sql = QString("UPDATE L8000001 SET (%1, L80_COL4) = (%2) WHERE L80_COL2 = ?")
                            .arg(kContentColumns, SqlPlaceholders(std::ssize(values)));
    values.push_back(SqlEnciphered(oldName));
    return database.TryWriteSql(sql, values);
}

bool UpdateLandmarkColumns(const TDatabase& database, const TLandmarkColumns& columns, const QString& oldName) {
    QStringList assignments;
    TSqlValues values;
    const auto assign = [&](const char* column, const QString& given, const TSqlValue& value) {
        if (given.isEmpty())
            return;
        assignments << QString(column) + " = ?";
        values.push_back(value);
    };
    assign("L80_COL2", columns.Name, SqlEnciphered(columns.Name));
    assign("L80_COL3", columns.Station1Code, SqlCode(columns.Station1Code));
    assign("L80_COL4", columns.TimeStamp, columns.TimeStamp);
    assign("L80_COL5", columns.Order, SqlCode(columns.Order));
    if (assignments.isEmpty())
        return false;
    values.push_back(SqlEnciphered(oldName));
    return database.TryRunSql("UPDATE L8000001 SET " + assignments.join(", ") + " WHERE L80_COL2 = ?", values)
        .has_value();
}

bool DeleteLandmark(const TDatabase& database, const QString& code) {
    return database.TryRunSql("DELETE FROM L8000001 WHERE L80_COL1 = ?", {SqlCode(IdOf(code))}).has_value();
}

TWriteResult DeleteLandmarks(const TDatabase& database, const QStringList& codes) {
    return database.TryWriteTransaction({kLandmarkTable}, [&](TConnection& connection) {
        for (const QString& code : codes)
            connection.RunSql("DELETE FROM L8000001 WHERE L80_COL1 = ?", {SqlCode(IdOf(code))});
    });
}

bool DeleteExpiredLandmarks(const TDatabase& database, const QString& date) {
    return database
        .TryRunSql("DELETE FROM L8000001 WHERE L80_COL21 <= ? AND L80_COL21 NOT IN ('', ?)", {date, kLandmarkOpenEnd})
        .has_value();
}

std::optional<QString> FindLandmarkCode(const TDatabase& database, const QString& name) {
    const TRow row = database.FirstRow("SELECT L80_COL1 FROM L8000001 WHERE L80_COL2 = ?", {SqlEnciphered(name)});
    if (!row.Exists())
        return std::nullopt;
    return row.Text(0);
}

QString GetLandmarkCodeByName(const TDatabase& database, const QString& name, bool allowSample) {
    if (const auto id = FindLandmarkCode(database, name))
        return *id;
    return allowSample && name == SampleLandmark().Name && OffersSample(database) ? SampleLandmark().Code : QString();
}

QString GetLandmarkName(const TDatabase& database, const QString& code) {
    if (StandsForSample(database, code))
        return SampleLandmark().Name;
    return database.FirstRow("SELECT L80_COL2 FROM L8000001 WHERE L80_COL1 = ?", {SqlCode(IdOf(code))}).Deciphered(0);
}

QString GetLandmarkLatLong(const TDatabase& database, const QString& code) {
    if (StandsForSample(database, code))
        return SampleLandmark().Latitude + ',' + SampleLandmark().Longitude;
    const TRow row =
        database.FirstRow("SELECT L80_COL18, L80_COL19 FROM L8000001 WHERE L80_COL1 = ?", {SqlCode(IdOf(code))});
    return row.Exists() ? row.Number(0) + ',' + row.Number(1) : QString();
}

int GetMaxLandmarkCode(const TDatabase& database) {
    return Maximum(database, "L80_COL1");
}

int GetMaxLandmarkOrder(const TDatabase& database) {
    return Maximum(database, "L80_COL5");
}

} // namespace norvel
