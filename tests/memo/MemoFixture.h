#pragma once

#include "stations/db/Schema.h"
#include "stations/db/TableWriter.h"
#include "support/Testing.h"

namespace norvel {

/// A user with four recorded searches: one in May and three in June 2025, the first of those with two candidates.
class TMemoFixture : public testing::Test {
protected:
    TMemoFixture() { WriteRows(); }

    /// The table as the fixture has it.
    void WriteRows() const {
        WriteTable(database, kExpenseTable,
                   {Row("20250531080000", "20250531", 1, "0800", "五月-五月", 999, "10"),
                    Row("20250611090000", "20250612", 1, "1059", "東京-横浜", 1480, "10"),
                    Row("20250611090000", "20250612", 2, "1110", "東京-品川-横浜", 500, "00"),
                    Row("20250611091000", "20250612", 1, "0730", "新宿-\"A\" <b>&", 210, "11"),
                    Row("20250611092000", "20250603", 1, "2405", "渋谷-浅草", 260, "10")});
    }

    /// As the route finder records it, but with a round-trip discount on the fare of 1,480.
    static TSqlValues Row(const char* key, const char* date, int candidate, const char* time, const char* route,
                          int fare, const char* flags) {
        return {key,   date,      candidate, time, "1200", route, fare, fare, 100,    "",
                flags, "1",       "0",       "2",  "0",    "0",   "0",  0,    "28.8", fare == 1480 ? 2700 : 0,
                30,    "自宅-駅", 0,         "",   "0"};
    }

    /// One text for each row of the table.
    QStringList Stored(const QString& expression) const {
        QStringList texts;
        for (const TRow& row : database.RunSql("SELECT " + expression + " FROM L2000001 ORDER BY rowid"))
            texts << row.Text(0);
        return texts;
    }

    TSandbox sandbox;
    const TFolders& folders = sandbox.Folders();
    TDatabase database{folders.UserData};
};

} // namespace norvel
