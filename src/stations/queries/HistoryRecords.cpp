#include "stations/queries/HistoryRecords.h"

namespace norvel {
namespace {

constexpr int kColumnCount = 38;

QString SelectRecords(const QString& condition) {
    QStringList columns;
    for (int number = 1; number <= kColumnCount; ++number)
        columns << "L90_COL" + QString::number(number);
    return "SELECT " + columns.join(", ") +
           ", L91_COL4 FROM L9000002 LEFT JOIN L9000003 ON L91_COL1 = L90_COL1 AND L91_COL2 = L90_COL2 WHERE " +
           condition + " ORDER BY L90_COL1 DESC, L90_COL2 DESC";
}

THistoryRecord ToRecord(const TRow& row) {
    THistoryRecord record;
    for (int column = 0; column < kColumnCount; ++column)
        record.Columns << row.Text(column);
    record.Key = {record.Column(1), record.Column(2)};
    const int kind = row.Int(2);
    record.Kind = kind >= 0 && kind <= 4 ? static_cast<THistoryKind>(kind) : THistoryKind::Other;
    record.Extra = row.Text(kColumnCount);
    return record;
}

QString GroupCondition(THistoryGroup group) {
    return group == THistoryGroup::Route ? "L90_COL3 IN (0, 1)" : "L90_COL3 IN (2, 3, 4)";
}

} // namespace

QStringList THistoryRecord::TimetableIdentity() const {
    QStringList identity;
    for (int number : {3, 4, 5, 6, 19, 30, 31, 32, 33})
        identity << Column(number);
    // An unmarked record may hold NULL or "0".
    if (identity[1].isEmpty())
        identity[1] = "0";
    return identity;
}

std::optional<THistoryRecord> LoadHistoryRecord(const TDatabase& database, const THistoryKey& key) {
    const TRows rows = database.RunSql(SelectRecords("L90_COL1 = ? AND L90_COL2 = ?"), {key.Date, key.Time});
    if (rows.empty())
        return std::nullopt;
    return ToRecord(rows.front());
}

std::vector<THistoryRecord> LoadHistoryGroup(const TDatabase& database, THistoryGroup group) {
    std::vector<THistoryRecord> records;
    for (const TRow& row : database.RunSql(SelectRecords(GroupCondition(group))))
        records.push_back(ToRecord(row));
    return records;
}

std::optional<THistoryKeys> ListHistoryGroupKeys(const TDatabase& database, THistoryGroup group) {
    const auto rows = database.TryRunSql("SELECT L90_COL1, L90_COL2 FROM L9000002 WHERE " + GroupCondition(group));
    if (!rows)
        return std::nullopt;
    THistoryKeys keys;
    for (const TRow& row : *rows)
        keys.push_back({row.Text(0), row.Text(1)});
    return keys;
}

} // namespace norvel
