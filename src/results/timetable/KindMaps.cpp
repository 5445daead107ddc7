#include "results/timetable/KindMaps.h"

#include "foundation/text/Color.h"

namespace norvel {
namespace {

constexpr TColor kPalette[] = {16711680, 255,      16711935, 128,     32896,   32768,    8421376,
                               8388608,  8388736,  8421504,  65280,   4678655, 13850042, 7346457,
                               2970272,  13458026, 1262987,  9470064, 17919};
/// Shared by all kinds that come after the palette.
constexpr TColor kLastColor = 755384;

QString MostFrequentDestination(const TTimetableDataList& departures) {
    QStringList signs;
    QHash<QString, int> counts;
    for (const TTimetableData& departure : departures) {
        if (counts[departure.StationTo->StationName]++ == 0)
            signs << departure.StationTo->StationName;
    }
    const auto usual = std::ranges::max_element(signs, {}, [&](const QString& sign) { return counts.value(sign); });
    return usual == signs.end() ? QString() : *usual;
}

} // namespace

const TAbbreviationTable* FindAbbreviations(const TTrainDoc& document, const TTimetable& timetable,
                                            const QString& type) {
    if (const TAbbreviationTable* table = document.FindAbbreviationTable(type))
        return table;
    return document.TimetableList ? document.TimetableList->FindAbbreviationTable(timetable.GroupId, type) : nullptr;
}

QString LongNameOf(const TAbbreviationTable* table, const QString& sign) {
    const TAbbreviation* entry = table ? table->FindFirst(&TAbbreviation::ShortName, sign) : nullptr;
    return entry && !entry->LongName.isEmpty() ? entry->LongName : sign;
}

const TTimetableDataList& DeparturesOf(const TTimetable& timetable) {
    static const TTimetableDataList kNone;
    return timetable.TimetableDataList ? *timetable.TimetableDataList : kNone;
}

TKindMaps BuildKindMaps(const TTrainDoc& document, const TTimetable& timetable, const TIntHashTable& kindColors) {
    const TAbbreviationTable* names = FindAbbreviations(document, timetable, "kind");
    TKindMaps maps;
    maps.UsualDestination = MostFrequentDestination(DeparturesOf(timetable));

    QList<TColor> freeColors(std::begin(kPalette), std::end(kPalette));
    for (const TTimetableData& departure : DeparturesOf(timetable)) {
        if (maps.Kinds.contains(departure.Kind))
            continue;
        maps.Kinds << departure.Kind;
        if (const TColor* known = kindColors.GetObject(LongNameOf(names, departure.Kind)))
            freeColors.removeAll(*known);
    }
    for (const QString& kind : std::as_const(maps.Kinds)) {
        const QString name = LongNameOf(names, kind);
        if (kind.isEmpty() || name == kLocalTrainKind)
            maps.Colors[kind] = kindColors.GetValue(kLocalTrainKind);
        else if (kindColors.HasKey(name))
            maps.Colors[kind] = kindColors.GetValue(name);
        else
            maps.Colors[kind] = freeColors.isEmpty() ? kLastColor : freeColors.takeFirst();
    }
    return maps;
}

} // namespace norvel
