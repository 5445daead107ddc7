#include "foundation/tables/PlaceTables.h"

#include "foundation/text/CommaText.h"
#include "foundation/text/Numbers.h"
#include "foundation/text/Xango.h"

#include <algorithm>

namespace norvel {
namespace {

/// The order of the area buttons follows from this count.
constexpr int kAreaBuckets = 256;

} // namespace

TStrHashTable LoadLineMapAreas(const TFolders& folders) {
    TStrHashTable areas(kAreaBuckets);
    for (const QString& line : ReadEncipheredLines(folders.InProgram("LineMapArea.txt"))) {
        const QStringList fields = SplitCommaText(line);
        if (fields.size() >= 2)
            areas.Put(fields[1], fields[0]);
    }
    return areas;
}

std::vector<TAirportRow> LoadAirportGrid(const TFolders& folders) {
    std::vector<TAirportRow> rows;
    for (const QString& line : ReadEncipheredLines(folders.InUserData("DR000000.TXT"))) {
        const QStringList fields = line.split(u',');
        const std::optional<int> sortNumber = ParseInt(fields.value(2));
        if (fields.size() >= 4 && sortNumber)
            rows.push_back({fields[0], fields[1], *sortNumber, fields[3]});
    }
    std::ranges::stable_sort(rows, {}, &TAirportRow::SortNumber);
    return rows;
}

} // namespace norvel
