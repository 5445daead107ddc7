#include "stations/queries/ExpenseEntries.h"

#include "foundation/calendar/Dates.h"
#include "foundation/text/Numbers.h"
#include "stations/db/Connection.h"
#include "stations/db/Schema.h"

namespace norvel {
namespace {

constexpr int kKeyDateLength = 8;
constexpr int kLastTimeOfDay = 235999; // greater suffixes never meet the key of a search reply

std::optional<qint64> YenAt(const TRow& row, int column) {
    return row.IsNull(column) ? std::nullopt : std::optional(row.At(column).Int());
}

TSqlValue SqlYen(const TExpenseFare& fare) {
    return fare.Yen ? TSqlValue(static_cast<double>(*fare.Yen)) : TSqlValue();
}

const char* SqlFlag(bool set) {
    return set ? "1" : "0";
}

std::vector<TExpenseEntry> Select(const TDatabase& database, const QString& condition, const TSqlValues& parameters) {
    const QString sql = "SELECT L20_COL1, L20_COL3, L20_COL2, L20_COL4, L20_COL5, L20_COL6, L20_COLJ, "
                        "L20_COL7, L20_COLA, L20_COLL, L20_COLM, L20_COLN, L20_COLO, "
                        "L20_COL8, L20_COL9, L20_COLI, L20_COLK, L20_COLP, L20_COLB FROM L2000001 WHERE " +
                        condition + " ORDER BY rowid";
    std::vector<TExpenseEntry> entries;
    for (const TRow& row : database.RunSql(sql, parameters)) {
        const auto fareAt = [&](int column) { return TExpenseFare{YenAt(row, column), row.Deciphered(column + 1)}; };
        entries.push_back({.Key = row.Text(0),
                           .Candidate = row.Int(1),
                           .Date = row.Text(2),
                           .BoardTime = row.Text(3),
                           .LeaveTime = row.Text(4),
                           .Route = row.Deciphered(5),
                           .Distance = row.Text(6),
                           .Fares = {fareAt(7), fareAt(9), fareAt(11)},
                           .NormalFare = YenAt(row, 13),
                           .CommuterFare = YenAt(row, 14),
                           .UsesCommuterFare = row.Int(15) != 0,
                           .RoundTripFare = row.At(16).Int(),
                           .RoundTrip = row.Text(17) == "1",
                           .Ticked = row.Text(18).mid(1, 1) == "1"});
    }
    return entries;
}

void RunOnExistingRows(TConnection& connection, const QString& sql, const TSqlValues& parameters) {
    connection.RunSql(sql, parameters);
    if (connection.ChangedRows() == 0)
        throw TError("該当データがありません。");
}

void Update(TConnection& connection, const TExpenseEntry& entry, const QString& assignments, TSqlValues values) {
    values.insert(values.end(), {entry.Key, entry.Candidate});
    RunOnExistingRows(connection, "UPDATE L2000001 SET " + assignments + " WHERE L20_COL1 = ? AND L20_COL3 = ?",
                      values);
}

QString FreeKeyAfter(TConnection& connection, const QString& key) {
    for (int number = std::max(ParseIntOr(key.mid(kKeyDateLength), 0), kLastTimeOfDay) + 1;; ++number) {
        const QString next = key.left(kKeyDateLength) + QString::number(number);
        if (!connection.FirstRow("SELECT 1 FROM L2000001 WHERE L20_COL1 = ?", {next}).Exists())
            return next;
    }
}

} // namespace

QDate ReadLastExpenseDate(const TDatabase& database) {
    const TRows rows = database.RunSql("SELECT L20_COL2 FROM L2000001 ORDER BY rowid DESC LIMIT 1");
    return rows.empty() ? QDate() : ParseDate(rows.front().Text(0));
}

std::vector<TExpenseEntry> ReadExpenseEntries(const TDatabase& database, QDate first, QDate last) {
    return Select(database, "L20_COLB >= '10' AND L20_COL2 BETWEEN ? AND ?", {FormatDate(first), FormatDate(last)});
}

std::vector<TExpenseEntry> ReadExpenseCandidates(const TDatabase& database, const QString& key) {
    return Select(database, "L20_COL1 = ?", {key});
}

void StoreExpenseTick(const TDatabase& database, const TExpenseEntry& entry) {
    TConnection connection = database.Open({kExpenseTable});
    Update(connection, entry, "L20_COLB = substr(L20_COLB, 1, 1) || ?", {SqlFlag(entry.Ticked)});
}

void StoreExpenseRoundTrip(const TDatabase& database, const TExpenseEntry& entry) {
    TConnection connection = database.Open({kExpenseTable});
    Update(connection, entry, "L20_COLP = ?", {SqlFlag(entry.RoundTrip)});
}

void StoreExpenseEntry(const TDatabase& database, const TExpenseEntry& entry) {
    database.Transaction({kExpenseTable}, [&](TConnection& connection) {
        connection.RunSql("UPDATE L2000001 SET L20_COLB = '0' || substr(L20_COLB, 2) WHERE L20_COL1 = ?", {entry.Key});
        const auto& [first, second, third] = entry.Fares;
        Update(connection, entry,
               "L20_COLB = '1' || ?, L20_COL2 = ?, L20_COL4 = ?, L20_COL5 = ?, L20_COL6 = ?, L20_COLJ = ?, "
               "L20_COL7 = ?, L20_COLA = ?, L20_COLL = ?, L20_COLM = ?, L20_COLN = ?, L20_COLO = ?, "
               "L20_COLP = ?, L20_COLI = ?",
               {SqlFlag(entry.Ticked), entry.Date, entry.BoardTime, entry.LeaveTime, SqlEnciphered(entry.Route),
                entry.Distance, SqlYen(first), SqlEnciphered(first.Note), SqlYen(second), SqlEnciphered(second.Note),
                SqlYen(third), SqlEnciphered(third.Note), SqlFlag(entry.RoundTrip), entry.UsesCommuterFare ? 1 : 0});
    });
}

void CopyExpenseSearch(const TDatabase& database, const QString& key) {
    const QString otherColumns = SchemaOf(kExpenseTable).ColumnNames().mid(1).join(", ");
    database.Transaction({kExpenseTable}, [&](TConnection& connection) {
        RunOnExistingRows(connection,
                          "INSERT INTO L2000001 SELECT ?, " + otherColumns +
                              " FROM L2000001 WHERE L20_COL1 = ? ORDER BY rowid",
                          {FreeKeyAfter(connection, key), key});
    });
}

void DeleteExpenseSearches(const TDatabase& database, const QStringList& keys) {
    database.Transaction({kExpenseTable}, [&](TConnection& connection) {
        for (const QString& key : keys)
            RunOnExistingRows(connection, "DELETE FROM L2000001 WHERE L20_COL1 = ?", {key});
    });
}

QString EditFailureText(const TError& error) {
    return error.Told(kExpenseUpdateFailed);
}

QString CopyFailureText(const TError& error) {
    return error.Told("データベースエラー(コピーできません）");
}

QString DeleteFailureText(const TError& error) {
    if (dynamic_cast<const TDatabaseError*>(&error))
        return error.Told("削除できませんでした。選んだデータはそのまま残っています。");
    return error.Message();
}

} // namespace norvel
