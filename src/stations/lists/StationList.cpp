#include "stations/lists/StationList.h"

#include "foundation/text/Tool.h"
#include "stations/lists/IncrementalSearch.h"

namespace norvel {

QString NameKey(const QString& name) {
    return AsStored(name).toCaseFolded();
}

TStationLists::TStationLists(QList<TStationEntry> entries) : entries_(std::move(entries)) {
    byCode_.reserve(entries_.size());
    byName_.reserve(entries_.size());
    // Backwards, so that the first of equal names wins.
    for (qsizetype index = entries_.size() - 1; index >= 0; --index) {
        const TStationEntry& entry = entries_.at(index);
        byCode_.insert(entry.Code, index);
        byName_.insert(NameKey(entry.Name), index);
    }
    byCode_.remove(QString());
    byName_.remove(QString());
}

QString TStationLists::GetStationCode(const QString& name) const {
    return entries_.value(byName_.value(NameKey(name), -1)).Code;
}

QString TStationLists::FindStationCode(const QString& name) const {
    return TTool::TrimWideSpaces(name).isEmpty() ? QString() : GetStationCode(name);
}

QString TStationLists::GetStationName(const QString& code) const {
    return entries_.value(byCode_.value(code, -1)).Name;
}

QString TStationLists::GetStationReading(const QString& name) const {
    return entries_.value(byName_.value(NameKey(name), -1)).Readings.section(';', 0, 0);
}

} // namespace norvel
