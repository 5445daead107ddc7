#include "stations/queries/ExpenseWriter.h"

#include "stations/db/Schema.h"

namespace norvel {
namespace {

/// Spare keys end in numbers that are no time of day, so no reply has them.
constexpr int kFirstSpareKey = 236000;
constexpr int kDateLength = 8;

bool IsKeyUsed(TConnection& connection, const QString& key) {
    return connection.FirstRow("SELECT 1 FROM L2000001 WHERE L20_COL1 = ?", {key}).Exists();
}

QString FreeKey(TConnection& connection, const QString& wanted) {
    QString key = wanted;
    for (int counter = kFirstSpareKey; IsKeyUsed(connection, key); ++counter)
        key = wanted.left(kDateLength) + QString::number(counter);
    return key;
}

TSqlValue SqlYen(std::optional<qint64> yen) {
    return yen ? TSqlValue(*yen) : TSqlValue();
}

void InsertRoute(TConnection& connection, const QString& key, const TExpenseRecord& record, int index) {
    const TExpenseRoute& route = record.Routes.at(index);
    const auto& vias = record.ViaCodes;
    connection.RunSql(
        "INSERT INTO L2000001 (L20_COL1, L20_COL2, L20_COL3, L20_COL4, L20_COL5, L20_COL6, L20_COL7, L20_COL8, "
        "L20_COL9, L20_COLC, L20_COLE, L20_COLD, L20_COLF, L20_COLG, L20_COLH, L20_COLI, L20_COLJ, L20_COLL, "
        "L20_COLM, L20_COLN, L20_COLO, L20_COLA, L20_COLB, L20_COLK, L20_COLP) VALUES (" +
            SqlPlaceholders(21) + ", '', '00', 0, '0')",
        {key,
         record.Date,
         index + 1,
         route.DepartureTime,
         route.ArrivalTime,
         SqlEnciphered(route.Stations),
         SqlYen(record.UsesPass ? route.PassFare : route.Fare),
         SqlYen(route.Fare),
         SqlYen(route.PassFare),
         route.FirstCode,
         route.LastCode,
         vias[0],
         vias[1],
         vias[2],
         vias[3],
         int{record.UsesPass},
         route.Distance,
         route.StartAccess.Fare,
         SqlEnciphered(route.StartAccess.Text),
         route.GoalAccess.Fare,
         SqlEnciphered(route.GoalAccess.Text)});
}

void MarkChosenRoute(TConnection& connection, const QString& key, const TExpenseRecord& record) {
    const TExpenseRoute& route = record.Routes.at(record.Chosen);
    connection.RunSql("UPDATE L2000001 SET L20_COLB = '00' WHERE L20_COL1 = ?", {key});
    connection.RunSql("UPDATE L2000001 SET L20_COLB = '10', L20_COL7 = ?, L20_COLI = ?, L20_COLL = ?, L20_COLM = ?, "
                      "L20_COLN = ?, L20_COLO = ? WHERE L20_COL1 = ? AND L20_COL3 = ?",
                      {SqlYen(record.ChosenFare), int{record.UsesPass}, route.StartAccess.Fare,
                       SqlEnciphered(route.StartAccess.Text), route.GoalAccess.Fare,
                       SqlEnciphered(route.GoalAccess.Text), key, record.Chosen + 1});
}

} // namespace

QString WriteExpenseRecord(const TDatabase& database, const TExpenseRecord& record) {
    QString key = record.Key;
    database.Transaction({kExpenseTable}, [&](TConnection& connection) {
        const TRow recorded =
            connection.FirstRow("SELECT 1 FROM L2000001 WHERE L20_COL1 = ? AND L20_COL2 = ?", {key, record.Date});
        if (!recorded.Exists()) {
            key = FreeKey(connection, key);
            for (int index = 0; index < std::ssize(record.Routes); ++index)
                InsertRoute(connection, key, record, index);
        }
        MarkChosenRoute(connection, key, record);
    });
    return key;
}

} // namespace norvel
