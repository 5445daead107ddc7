#include "stations/lists/LandmarkList.h"
#include "stations/queries/LandmarkQueries.h"

#include "foundation/places/Codes.h"
#include "stations/LmEntry.h"
#include "stations/lists/StationList.h"

namespace norvel {

QString TLandmarkList::GetLandmarkReading(const QString& name) const {
    if (name.isEmpty())
        return {};
    const QString key = NameKey(name);
    for (const TLandmarkEntry& entry : Entries)
        if (NameKey(entry.Name) == key)
            return entry.Readings.section(';', 0, 0);
    return {};
}

std::optional<TLandmarkList> nrv_t3_1::LoadLandmarkLists() const {
    const auto rows = database_.TryRunSql(
        "SELECT L80_COL1, L80_COL2, L80_COL6, L80_COL20, L80_COL21 FROM L8000001 "
        "WHERE (L80_COL20 <= ?1 AND L80_COL21 >= ?1) OR (L80_COL20 IS NULL AND L80_COL21 IS NULL) ORDER BY rowid",
        {date_});
    if (!rows)
        return std::nullopt;
    TLandmarkList list;
    for (const TRow& row : *rows)
        list.Entries.append(
            {LandmarkIdToCode(row.Text(0)), row.Deciphered(1), row.Deciphered(2), row.Text(3), row.Text(4)});
    if (list.Entries.isEmpty() && SampleLandmarkBelongs(database_)) {
        const TLmEntry& sample = SampleLandmark();
        list.Entries.append(
            {LandmarkIdToCode(sample.Code), sample.Name, sample.Reading, sample.StartDate, sample.EndDate});
    }
    return list;
}

} // namespace norvel
