#include "stations/queries/StationRegistry.h"

#include "foundation/places/Codes.h"
#include "foundation/text/CommaText.h"
#include "stations/LmEntry.h"
#include "stations/db/Schema.h"

namespace norvel {
namespace {

QString TimeStamp(const TClock& clock) {
    return clock.Now().toString("yyyyMMddHHmm");
}

/// "L40_COL3 = ? AND …" or "L40_COL3 IS NULL AND …": given vias match their code, missing ones match NULL.
QString ViaConditions(const TStationSet& set, TSqlValues& values) {
    QStringList conditions;
    for (int via = 0; via < kSetViaCount; ++via) {
        const QString column = QString("L40_COL%1").arg(via + 3);
        if (set.Vias[via].isEmpty()) {
            conditions << column + " IS NULL";
        } else {
            conditions << column + " = ?";
            values.push_back(SqlCode(set.Vias[via]));
        }
    }
    return conditions.join(" AND ");
}

QString SetConditions(const TStationSet& set, TSqlValues& values) {
    values.push_back(SqlCode(set.Board));
    values.push_back(SqlCode(set.Leave));
    return "L40_COL1 = ? AND L40_COL2 = ? AND " + ViaConditions(set, values);
}

/// The name of a set's board or leave point, or empty when the row is not to be shown.
QString EndName(const TRow& row, int codeColumn, int stationColumn, int landmarkColumn, bool landmarksStored) {
    if (row.Text(codeColumn) == LandmarkIdToCode(SampleLandmark().Code))
        return landmarksStored ? QString() : SampleLandmark().Name;
    const QString station = row.Deciphered(stationColumn);
    return station.isEmpty() ? row.Deciphered(landmarkColumn) : station;
}

} // namespace

TRegisterOutcome RegisterStation(const TDatabase& database, const QString& code, const QString& openedCode,
                                 bool protect, const TClock& clock, TWriteResult* written) {
    const auto write = [&](const QString& sql, const TSqlValues& parameters) {
        try {
            database.RunSql(sql, parameters);
            return TRegisterOutcome::Saved;
        } catch (const TDatabaseError& error) {
            if (written != nullptr && error.Failure())
                *written = *error.Failure();
            return TRegisterOutcome::WriteFailed;
        }
    };
    const TSqlValues values{SqlCode(code), "", protect ? "1" : "0", TimeStamp(clock)};
    if (!openedCode.isEmpty() && code == openedCode) {
        TSqlValues update = values;
        update.push_back(SqlCode(openedCode));
        return write("UPDATE L5000000 SET L50_COL1 = ?, L50_COL2 = ?, L50_COL3 = ?, L50_COL4 = ? WHERE L50_COL1 = ?",
                     update);
    }
    const auto known = database.TryRunSql("SELECT L50_COL1 FROM L5000000 WHERE L50_COL1 = ?", {SqlCode(code)});
    if (!known)
        return TRegisterOutcome::SearchFailed;
    if (!known->empty())
        return TRegisterOutcome::AlreadyRegistered;
    return write("INSERT INTO L5000000 (L50_COL1, L50_COL2, L50_COL3, L50_COL4, L50_COL5) VALUES (?, ?, ?, ?, 0)",
                 values);
}

std::optional<TRegisteredEntry> FindRegisteredStation(const TDatabase& database, const QString& code) {
    const TRow row = database.FirstRow("SELECT L50_COL2, L50_COL3 FROM L5000000 WHERE L50_COL1 = ?", {SqlCode(code)});
    if (!row.Exists())
        return std::nullopt;
    return TRegisteredEntry{row.Deciphered(0), row.Text(1) == "1"};
}

TWriteResult DeleteRegisteredStations(const TDatabase& database, const QString& code) {
    if (code.isEmpty())
        return database.TryWriteSql("DELETE FROM L5000000");
    return database.TryWriteSql("DELETE FROM L5000000 WHERE L50_COL1 = ?", {SqlCode(code)});
}

void MoveEmptyViasToEnd(TStationSet& set) {
    std::stable_partition(set.Vias.begin(), set.Vias.end(), [](const QString& via) { return !via.isEmpty(); });
}

std::optional<int> CountMatchingSets(const TDatabase& database, const TStationSet& set) {
    TSqlValues values;
    const QString conditions = SetConditions(set, values);
    const auto rows = database.TryRunSql("SELECT L40_COL1 FROM L4000000 WHERE " + conditions, values);
    return rows ? std::optional(static_cast<int>(rows->size())) : std::nullopt;
}

TWriteResult UpdateSet(const TDatabase& database, const TStationSet& set, const TStationSet& old, const TClock& clock) {
    TSqlValues values{SqlCode(set.Board), SqlCode(set.Leave)};
    for (const QString& via : set.Vias)
        values.push_back(SqlCodeOrNull(via));
    values.push_back(set.Protected ? "1" : "0");
    values.push_back(TimeStamp(clock));
    const QString conditions = SetConditions(old, values);
    return database.TryWriteSql("UPDATE L4000000 SET L40_COL1 = ?, L40_COL2 = ?, L40_COL3 = ?, L40_COL4 = ?, "
                                "L40_COL5 = ?, L40_COL6 = ?, L40_COL7 = ?, L40_COL8 = ? WHERE " +
                                    conditions,
                                values);
}

TWriteResult InsertSet(const TDatabase& database, const TStationSet& set, const TClock& clock) {
    TSqlValues values{SqlCode(set.Board), SqlCode(set.Leave)};
    for (const QString& via : set.Vias)
        values.push_back(SqlCodeOrNull(via));
    values.push_back(set.Protected ? "1" : "0");
    values.push_back(TimeStamp(clock));
    return database.TryWriteSql("INSERT INTO L4000000 VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)", values);
}

TWriteResult DeleteStationSets(const TDatabase& database, const std::vector<TStationSet>& sets) {
    return database.TryWriteTransaction({kStationSetTable}, [&](TConnection& connection) {
        for (const TStationSet& set : sets) {
            TSqlValues values;
            const QString conditions = SetConditions(set, values);
            connection.RunSql("DELETE FROM L4000000 WHERE " + conditions, values);
        }
    });
}

std::optional<std::vector<TStationSetRow>> ListStationSets(const TDatabase& database, const QString& date,
                                                           const std::function<QString(const QString&)>& stationName) {
    const auto count = database.TryRunSql("SELECT Count(*) FROM L8000001");
    const auto rows = database.TryRunSql(
        "SELECT DISTINCT Y.D20_COL2, X.D20_COL2, W.D20_COL2, V.D20_COL2, U.D20_COL2, T.D20_COL2, Z.L40_COL7, "
        "Z.L40_COL9, Z.L40_COL1, Z.L40_COL2, Z.L40_COL3, Z.L40_COL4, Z.L40_COL5, Z.L40_COL6, L8J.L80_COL2, "
        "L8G.L80_COL2, Z.rowid FROM L4000000 Z "
        "LEFT OUTER JOIN D2000000 Y ON Z.L40_COL1 = Y.D20_COL1 "
        "LEFT OUTER JOIN D2000000 X ON Z.L40_COL2 = X.D20_COL1 "
        "LEFT OUTER JOIN L8000001 L8J ON (Z.L40_COL1 - ?1) = L8J.L80_COL1 AND L8J.L80_COL20 <= ?2 "
        "AND L8J.L80_COL21 >= ?2 "
        "LEFT OUTER JOIN L8000001 L8G ON (Z.L40_COL2 - ?1) = L8G.L80_COL1 AND L8G.L80_COL20 <= ?2 "
        "AND L8G.L80_COL21 >= ?2 "
        "LEFT OUTER JOIN D2000000 W ON Z.L40_COL3 = W.D20_COL1 "
        "LEFT OUTER JOIN D2000000 V ON Z.L40_COL4 = V.D20_COL1 "
        "LEFT OUTER JOIN D2000000 U ON Z.L40_COL5 = U.D20_COL1 "
        "LEFT OUTER JOIN D2000000 T ON Z.L40_COL6 = T.D20_COL1 "
        "WHERE NOT Z.L40_COL1 = 0 ORDER BY Z.L40_COL7 DESC, Z.L40_COL9 DESC, Z.rowid",
        {kLandmarkCodeBase, date});
    if (!count || !rows)
        return std::nullopt;
    const bool landmarksStored = !count->empty() && count->front().Int(0) > 0;

    std::vector<TStationSetRow> sets;
    for (const TRow& row : *rows) {
        TStationSetRow entry{EndName(row, 8, 0, 14, landmarksStored),
                             EndName(row, 9, 1, 15, landmarksStored),
                             {},
                             {row.Text(8), row.Text(9), {}, row.Text(6) == "1"}};
        bool shown = !entry.BoardName.isEmpty() && !entry.LeaveName.isEmpty();
        for (int via = 0; via < kSetViaCount && shown; ++via) {
            if (row.IsNull(10 + via))
                break;
            const QString code = row.Text(10 + via);
            QString name = row.Deciphered(2 + via);
            if (name.isEmpty())
                name = stationName(code);
            shown = code != "0" && !name.isEmpty();
            entry.Set.Vias[via] = code;
            entry.ViaNames << name;
        }
        if (shown)
            sets.push_back(entry);
    }
    return sets;
}

QStringList SplitViaNames(const QString& text, int minimum) {
    QStringList names = text.isEmpty() ? QStringList() : text.split(',');
    while (names.size() < minimum)
        names << QString();
    return names;
}

} // namespace norvel
