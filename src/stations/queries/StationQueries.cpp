#include "stations/queries/StationQueries.h"

namespace norvel {
namespace {

constexpr int kLineGroupDigits = 4;

std::optional<TLatLong> ReadPosition(const TDatabase& database, const QString& station, qint64 set) {
    const QString sql = QString("SELECT D60_COL%1, D60_COL%2 FROM D6000000 WHERE D60_COL1 = ?");
    const TRow row = database.FirstRow(sql.arg(2 * set).arg(2 * set + 1), {SqlCode(station)});
    if (row.Int(0) == 0 || row.Int(1) == 0)
        return std::nullopt;
    return TLatLong{row.Int(0), row.Int(1)};
}

} // namespace

std::optional<TLatLong> GetStationLatLong(const TDatabase& database, const QString& station, int set) {
    if (set > 1)
        if (const auto position = ReadPosition(database, station, set))
            return position;
    return ReadPosition(database, station, 1);
}

TChoices ListStationLines(const TDatabase& database, const QString& station) {
    return ToChoices(database.Rows("SELECT DF0_COL1, DF0_COL2 FROM DB000000 B JOIN DF000000 ON DF0_COL1 = DB0_COL1 "
                                   "WHERE DB0_COL2 = ? ORDER BY B.rowid",
                                   {SqlCode(station)}));
}

TTimetableDirections ListTimetableDirections(const TDatabase& database, const QString& station, const QString& line) {
    const TRows rows = database.Rows(
        "SELECT DD0_COL3, DE0_COL2, DB0_COL3 FROM DD000000 D "
        "JOIN DB000000 ON DD0_COL1 = DB0_COL1 AND DD0_COL2 = DB0_COL2 JOIN DE000000 ON DD0_COL4 = DE0_COL1 "
        "WHERE DD0_COL1 = ? AND DD0_COL2 = ? ORDER BY D.rowid",
        {SqlCode(line), SqlCode(station)});
    return {rows.empty() ? QString() : rows.back().Text(2), ToChoices(rows)};
}

TChoices ListLineStationDirections(const TDatabase& database, const QString& lineStationCode) {
    const TRows rows = database.Rows(
        "SELECT DD0_COL3, DE0_COL2 FROM DD000000 D JOIN DB000000 ON DD0_COL1 = DB0_COL1 AND DD0_COL2 = DB0_COL2 "
        "JOIN DE000000 ON DD0_COL4 = DE0_COL1 WHERE DB0_COL3 = ? ORDER BY D.rowid",
        {lineStationCode});
    TChoices directions;
    for (const TChoice& direction : ToChoices(rows)) {
        if (const auto known = std::ranges::find(directions, direction.Code, &TChoice::Code); known != directions.end())
            *known = direction;
        else
            directions.push_back(direction);
    }
    return directions;
}

std::optional<TLineAtStation> GetTimetableLineInfo(const TDatabase& database, const QString& lineStationCode) {
    const auto rows = database.TryRunSql(
        "SELECT DB0_COL2, DB0_COL1, DF0_COL2 FROM DB000000 JOIN DF000000 ON DF0_COL1 = DB0_COL1 WHERE DB0_COL3 = ?",
        {lineStationCode});
    if (!rows)
        return std::nullopt;
    if (rows->empty())
        return TLineAtStation{};
    const TRow& row = rows->front();
    return TLineAtStation{row.Text(0), row.Text(1), row.Deciphered(2)};
}

TLineAtStation GetLineStationInfo(const TDatabase& database, const QString& lineStationCode) {
    return GetTimetableLineInfo(database, lineStationCode).value_or(TLineAtStation{});
}

QString GetStationByLineStationCode(const TDatabase& database, const QString& lineStationCode) {
    return database.FirstRow("SELECT DB0_COL2 FROM DB000000 WHERE DB0_COL3 = ?", {lineStationCode}).Text(0);
}

QString GetLineStationCode(const TDatabase& database, const QString& station, const QString& line) {
    return database
        .FirstRow("SELECT DB0_COL3 FROM DB000000 WHERE DB0_COL1 = ? AND DB0_COL2 = ?",
                  {SqlCode(line), SqlCode(station)})
        .Text(0);
}

QString GetDirectionName(const TDatabase& database, const TTimetableId& key) {
    return database
        .FirstRow("SELECT DE0_COL2 FROM DD000000 JOIN DE000000 ON DD0_COL4 = DE0_COL1 "
                  "WHERE DD0_COL1 = ? AND DD0_COL2 = ? AND DD0_COL3 = ?",
                  {SqlCode(key.Line), SqlCode(key.Station), SqlCode(key.Direction)})
        .Deciphered(0);
}

QString GetStationMapArea(const TDatabase& database, const QString& station) {
    const auto rows = database.TryRunSql("SELECT D20_COL5 FROM D2000000 WHERE D20_COL1 = ?", {SqlCode(station)});
    if (!rows)
        return {};
    return rows->empty() ? QString("0") : rows->front().Number(0);
}

QString GetMapAreaFileName(const TDatabase& database, const QString& area) {
    return database.FirstRow("SELECT DQ0_COL3 FROM DQ000000 WHERE DQ0_COL1 = ?", {SqlCode(area)}).Deciphered(0);
}

int TLineColorTable::LoadLineColors(const TDatabase& database) {
    colors_.emplace();
    const auto rows = database.TryRunSql("SELECT DS0_COL1, DS0_COL2 FROM DS000000 ORDER BY rowid");
    if (!rows)
        return -1;
    for (const TRow& row : *rows)
        colors_->insert(row.Int(0), row.Text(1));
    return static_cast<int>(colors_->size());
}

QString TLineColorTable::GetLineColor(const QString& lineCode) const {
    bool isNumber = false;
    const int group = lineCode.left(kLineGroupDigits).toInt(&isNumber);
    if (!colors_ || !isNumber || lineCode.size() < kLineGroupDigits)
        return kDefaultLineColor;
    return colors_->value(group);
}

} // namespace norvel
