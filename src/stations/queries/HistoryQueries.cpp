#include "stations/queries/HistoryQueries.h"

#include <algorithm>
#include <array>

#include "foundation/text/CommaText.h"
#include "stations/db/Schema.h"

namespace norvel {
namespace {

/// For weekday, Saturday and holiday: whether a timetable was saved.
using TSavedDays = std::array<bool, 3>;

QString GroupCondition(THistoryGroup group) {
    return group == THistoryGroup::Route ? "L90_COL3 IN (0, 1)" : "L90_COL3 IN (2, 3, 4)";
}

void DeleteRecord(TConnection& connection, const THistoryKey& key) {
    connection.RunSql("DELETE FROM L9000002 WHERE L90_COL1 = ? AND L90_COL2 = ?", {key.Date, key.Time});
    connection.RunSql("DELETE FROM L9000003 WHERE L91_COL1 = ? AND L91_COL2 = ?", {key.Date, key.Time});
}

QStringList FirstColumn(const TRows& rows) {
    QStringList texts;
    for (const TRow& row : rows)
        texts << row.Text(0);
    return texts;
}

int ChooseDayKind(const TSavedDays& saved, int todayKind) {
    if ((todayKind == 1 || todayKind == 2) && saved[static_cast<size_t>(todayKind)])
        return todayKind;
    const auto first = std::ranges::find(saved, true);
    return first == saved.end() ? 0 : static_cast<int>(first - saved.begin());
}

/// Adds the names from `table` of the codes that the bus records hold in `historyColumn`.
void MapBusNames(const TDatabase& database, TNameMap& names, const char* historyColumn, const char* table,
                 const char* codeColumn, const char* nameColumn) {
    const QString sql = QString("SELECT %1, %2 FROM %3 WHERE %1 IN (SELECT %4 FROM L9000002 WHERE L90_COL3 = 3)")
                            .arg(codeColumn, nameColumn, table, historyColumn);
    for (const TChoice& choice : ToChoices(database.Rows(sql)))
        names.insert(choice.Code, choice.Name);
}

} // namespace

int CountHistoryRecords(const TDatabase& database, THistoryGroup group) {
    const TRow row = database.FirstRow("SELECT COUNT(*) FROM L9000002 WHERE " + GroupCondition(group));
    return row.Exists() ? row.Int(0) : -1;
}

int CountHistoryRecords(TConnection& connection, THistoryGroup group) {
    return connection.FirstRow("SELECT COUNT(*) FROM L9000002 WHERE " + GroupCondition(group)).Int(0);
}

TDeletedHistoryRecord DeleteOldestHistoryRecord(TConnection& connection, THistoryGroup group) {
    const TRow row = connection.FirstRow("SELECT L90_COL1, L90_COL2, L90_COL35 FROM L9000002 WHERE " +
                                         GroupCondition(group) + " ORDER BY L90_COL1, L90_COL2 LIMIT 1");
    TDeletedHistoryRecord oldest{{row.Text(0), row.Text(1)}, row.Text(2)};
    if (row.Exists())
        DeleteRecord(connection, oldest.Key);
    return oldest;
}

TDeletedHistoryRecord DeleteOldestHistoryRecord(const TDatabase& database, THistoryGroup group) {
    TDeletedHistoryRecord oldest;
    database.Transaction({kHistoryTable, kHistoryExtraTable},
                         [&](TConnection& connection) { oldest = DeleteOldestHistoryRecord(connection, group); });
    return oldest;
}

TWriteResult DeleteHistoryRecords(const TDatabase& database, const THistoryKeys& keys) {
    if (keys.empty())
        return TWriteFailure{};
    return database.TryWriteTransaction({kHistoryTable, kHistoryExtraTable}, [&](TConnection& connection) {
        for (const THistoryKey& key : keys)
            DeleteRecord(connection, key);
    });
}

void SetHistoryMark(const TDatabase& database, bool mark, const THistoryKey& key) {
    database.RunSql("UPDATE L9000002 SET L90_COL4 = ? WHERE L90_COL1 = ? AND L90_COL2 = ?",
                    {mark ? "1" : "0", key.Date, key.Time});
}

QString GetHistoryExtraParams(const TDatabase& database, const THistoryKey& key) {
    return database.FirstRow("SELECT L91_COL4 FROM L9000003 WHERE L91_COL1 = ? AND L91_COL2 = ?", {key.Date, key.Time})
        .Text(0);
}

QString HistoryExtraValue(const QString& extraParams, const QString& name) {
    return FindNamedValue(SplitCommaText(extraParams), name);
}

THistoryKeys ListSameSearchHistory(const TDatabase& database, const THistoryKey& key) {
    const TRows rows = database.Rows(
        "SELECT DISTINCT B.L90_COL1, B.L90_COL2 FROM L9000002 A JOIN L9000002 B ON B.L90_COL3 = A.L90_COL3 "
        "AND IFNULL(B.L90_COL4, '') = IFNULL(A.L90_COL4, '') AND IFNULL(B.L90_COL5, '') = IFNULL(A.L90_COL5, '') "
        "AND IFNULL(B.L90_COL6, '') = IFNULL(A.L90_COL6, '') AND IFNULL(B.L90_COL19, '') = IFNULL(A.L90_COL19, '') "
        "AND B.L90_COL30 IS A.L90_COL30 AND B.L90_COL31 IS A.L90_COL31 "
        "AND B.L90_COL32 IS A.L90_COL32 AND B.L90_COL33 IS A.L90_COL33 "
        "WHERE A.L90_COL1 = ?1 AND A.L90_COL2 = ?2 AND NOT (B.L90_COL1 = ?1 AND B.L90_COL2 = ?2) "
        "ORDER BY 1 DESC, 2 DESC",
        {key.Date, key.Time});
    THistoryKeys keys;
    for (const TRow& row : rows)
        keys.push_back({row.Text(0), row.Text(1)});
    return keys;
}

int ChooseTimetableDayKind(const TDatabase& database, const TSavedTimetable& timetable, int todayKind) {
    const QStringList days =
        FirstColumn(database.Rows("SELECT L90_COL20 FROM L9000002 WHERE L90_COL3 = 2 AND IFNULL(L90_COL4, '') = ? "
                                  "AND IFNULL(L90_COL5, '') = ? AND IFNULL(L90_COL19, '') = ?",
                                  {timetable.Mark, timetable.LineStationCode, timetable.Direction}));
    // "-2" asked for all day kinds at once; the record then tells which of them the reply had.
    if (days.contains("-2")) {
        const QStringList flags =
            SplitCommaText(HistoryExtraValue(GetHistoryExtraParams(database, timetable.Key), "TIMEWEEKDAY"));
        if (!flags.isEmpty())
            return ChooseDayKind({flags.value(0) == "1", flags.value(1) == "1", flags.value(2) == "1"}, todayKind);
    }
    return ChooseDayKind({days.contains("0"), days.contains("1"), days.contains("2")}, todayKind);
}

int ChooseBusDayKind(const TDatabase& database, const TSavedBusTimetable& timetable, int todayKind) {
    const QStringList weeks = FirstColumn(database.Rows(
        "SELECT L90_COL34 FROM L9000002 WHERE L90_COL30 = ? AND L90_COL31 = ? AND L90_COL32 = ? AND L90_COL33 = ?",
        {timetable.Company, timetable.Stop, timetable.Route, timetable.Destination}));
    if (weeks.contains("5"))
        return ChooseDayKind({true, true, true}, todayKind);
    return ChooseDayKind({weeks.contains("1"), weeks.contains("2"), weeks.contains("4")}, todayKind);
}

std::optional<QStringList> ListHistoryFileNames(const TDatabase& database) {
    const auto rows = database.TryRunSql("SELECT L90_COL35 FROM L9000002 ORDER BY rowid");
    if (!rows)
        return std::nullopt;
    QStringList names;
    for (const TRow& row : *rows)
        names << row.Text(0).split(',');
    return names;
}

TNameMap MapHistoryBusCompanies(const TDatabase& database) {
    TNameMap names;
    for (const char* table : {kBusCompanyTable, kAirportBusCompanyTable})
        MapBusNames(database, names, "L90_COL30", table, "DJ0_COL1", "DJ0_COL2");
    return names;
}

TNameMap MapHistoryBusStops(const TDatabase& database) {
    TNameMap names;
    MapBusNames(database, names, "L90_COL31", kBusStopTable, "DI0_COL1", "DI0_COL3");
    return names;
}

TNameMap MapHistoryBusRoutes(const TDatabase& database) {
    TNameMap names;
    MapBusNames(database, names, "L90_COL32", kBusRouteTable, "DK0_COL1", "DK0_COL2");
    return names;
}

TNameMap MapHistoryBusDestinations(const TDatabase& database) {
    TNameMap names;
    MapBusNames(database, names, "L90_COL33", kBusDestinationTable, "DL0_COL1", "DL0_COL2");
    return names;
}

QMap<QString, TLineAtStation> MapHistoryTimetableLines(const TDatabase& database) {
    TSqlValues codes;
    for (const TRow& row : database.RunSql("SELECT DISTINCT L90_COL5 FROM L9000002 WHERE L90_COL3 = 2"))
        codes.push_back(row.Text(0));
    if (codes.empty())
        return {};
    const TRows rows = database.RunSql(
        "SELECT DB0_COL3, DB0_COL2, DB0_COL1, DF0_COL2 FROM DB000000 JOIN DF000000 ON DF0_COL1 = DB0_COL1 "
        "WHERE DB0_COL3 IN (" +
            SqlPlaceholders(std::ssize(codes)) + ")",
        codes);
    QMap<QString, TLineAtStation> lines;
    for (const TRow& row : rows)
        lines.insert(row.Text(0), {row.Text(1), row.Text(2), row.Deciphered(3)});
    return lines;
}

} // namespace norvel
