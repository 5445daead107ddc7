#pragma once

#include "stations/queries/Choice.h"
#include "support/Testing.h"
#include "support/stations/StationFixture.h"

namespace norvel {

/// "code name,code name", for comparing lists at a glance.
inline QString Listed(const TChoices& choices) {
    QStringList parts;
    for (const TChoice& choice : choices)
        parts << choice.Code + ' ' + choice.Name;
    return parts.join(',');
}

/// A test on the fixture's tables.
class TStationsTest : public testing::Test {
protected:
    /// The rows of a statement: cells joined by "|", NULL as "-".
    QStringList Dump(const QString& sql) const {
        QStringList lines;
        for (const TRow& row : database_.RunSql(sql)) {
            QStringList cells;
            for (int column = 0; column < row.ColumnCount(); ++column)
                cells << (row.IsNull(column) ? "-" : row.Text(column));
            lines << cells.join('|');
        }
        return lines;
    }

    void RemoveTable(const QString& table) const { QFile::remove(database_.TablePath(table)); }

    TStationFixture fixture_;
    TStationData& data_ = fixture_.Data();
    const TDatabase& database_ = fixture_.Database();
};

} // namespace norvel
