#include "tickboard/BoardStations.h"

#include "foundation/text/Tool.h"
#include "stations/db/Schema.h"
#include "stations/queries/BusQueries.h"

namespace norvel {
namespace {

constexpr char kDeleteOnlyEntry[] = "すべての「駅・路線・方面」は削除できません。";
constexpr char kDeleteHomeEntry[] =
    "標準に設定してある「駅・路線・方面」のリストは削除できません。\r\n標準を変更してから削除してください。";

} // namespace

std::vector<TBoardEntry> LoadBoardEntries(const TDatabase& database) {
    std::vector<TBoardEntry> entries;
    for (const TRow& row : database.Rows(
             "SELECT L70_COL1, L70_COL2, L70_COL3, L70_COL4 FROM L7000000 ORDER BY L70_COL5 DESC, rowid DESC"))
        entries.push_back({row.Text(0), row.Text(1), row.Deciphered(2), row.Text(3) == "1"});
    return entries;
}

TBoardKey GetHomeBoardEntry(const TDatabase& database) {
    const TRow row = database.FirstRow("SELECT L70_COL1, L70_COL2 FROM L7000000 WHERE L70_COL4 = '1'");
    if (!row.Exists())
        return {kDefaultHomeStationKey, kDefaultHomeDirection, {}};
    return {row.Text(0), row.Text(1), {}};
}

void AddBoardEntry(const TDatabase& database, const TBoardEntry& entry) {
    database.Transaction({kBoardEntryTable}, [&](TConnection& connection) {
        const TRow top = connection.FirstRow("SELECT COUNT(*), COALESCE(MAX(L70_COL5), 0) FROM L7000000");
        const qint64 count = top.At(0).Int();
        const qint64 max = top.At(1).Int();
        const TRow existing = connection.FirstRow("SELECT L70_COL5 FROM L7000000 WHERE L70_COL1 = ? AND L70_COL2 = ?",
                                                  {entry.StationKey, entry.DirectionCode});
        if (!existing.Exists()) {
            connection.RunSql("INSERT INTO L7000000 (L70_COL1, L70_COL2, L70_COL3, L70_COL4, L70_COL5) "
                              "VALUES (?, ?, ?, ?, ?)",
                              {entry.StationKey, entry.DirectionCode, SqlEnciphered(entry.DisplayText),
                               count == 0 ? "1" : "0", max + 1});
        } else if (existing.At(0).Int() < max) {
            connection.RunSql("UPDATE L7000000 SET L70_COL5 = ? WHERE L70_COL1 = ? AND L70_COL2 = ?",
                              {max + 1, entry.StationKey, entry.DirectionCode});
        }
    });
}

QString ReasonAgainstDeleting(const std::vector<TBoardEntry>& entries, const TBoardEntry& entry) {
    if (entries.size() == 1)
        return kDeleteOnlyEntry;
    return entry.IsHome ? kDeleteHomeEntry : QString();
}

void DeleteBoardEntry(const TDatabase& database, const TBoardEntry& entry) {
    database.Transaction({kBoardEntryTable}, [&](TConnection& connection) {
        connection.RunSql("DELETE FROM L7000000 WHERE L70_COL1 = ? AND L70_COL2 = ?",
                          {entry.StationKey, entry.DirectionCode});
    });
}

void SetHomeBoardEntry(const TDatabase& database, const TBoardEntry& entry) {
    database.Transaction({kBoardEntryTable}, [&](TConnection& connection) {
        connection.RunSql("UPDATE L7000000 SET L70_COL4 = '0' WHERE L70_COL4 = '1'");
        connection.RunSql("UPDATE L7000000 SET L70_COL4 = '1' WHERE L70_COL1 = ? AND L70_COL2 = ?",
                          {entry.StationKey, entry.DirectionCode});
    });
}

std::optional<TBoardNames> LookUpBoardNames(const TDatabase& database, const QString& stationKey,
                                            const QString& directionCode) {
    const auto codes = database.TryRunSql("SELECT DB0_COL1, DB0_COL2 FROM DB000000 WHERE DB0_COL3 = ?", {stationKey});
    if (!codes)
        return std::nullopt;
    TBoardNames names;
    if (codes->empty())
        return names;
    names.LineCode = codes->front().Number(0);
    names.StationCode = codes->front().Number(1);
    const auto line = SqlCode(names.LineCode);
    const auto station = SqlCode(names.StationCode);
    const auto direction = database.TryRunSql("SELECT DE0_COL2 FROM DD000000 JOIN DE000000 ON DD0_COL4 = DE0_COL1 "
                                              "WHERE DD0_COL1 = ? AND DD0_COL2 = ? AND DD0_COL3 = ?",
                                              {line, station, SqlCode(directionCode)});
    const auto lineName = database.TryRunSql("SELECT DF0_COL2 FROM DF000000 WHERE DF0_COL1 = ?", {line});
    const auto stationName = database.TryRunSql("SELECT D20_COL2 FROM D2000000 WHERE D20_COL1 = ?", {station});
    if (!direction || !lineName || !stationName)
        return std::nullopt;
    if (!direction->empty())
        names.Direction = direction->front().Deciphered(0);
    if (!lineName->empty())
        names.Line = lineName->front().Deciphered(0);
    if (!stationName->empty())
        names.Station = stationName->front().Deciphered(0);
    names.IsBus = IsBusRouteLine(database, names.LineCode);
    return names;
}

QString BoardCaption(const TBoardNames& names) {
    return (names.IsBus ? names.Station : TTool::StationWithWord(names.Station)) + "・" + names.Line + " " +
           names.Direction;
}

} // namespace norvel
