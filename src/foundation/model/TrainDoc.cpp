#include "foundation/model/TrainDoc.h"

namespace norvel {

void TTrainDoc::AddAbbreviationTable(TAbbreviationTable table) {
    const QString key = table.Type;
    HashMapPut(AbbreviationTables, key, std::move(table));
}

const TAbbreviationTable* TTrainDoc::FindAbbreviationTable(const QString& type) const {
    return HashMapFind(AbbreviationTables, type);
}

void TTrainDoc::CopyTrafficInfoNoticeToRoutes() {
    if (!TrafficInfoNotice || !RouteList)
        return;
    for (TRoute& route : *RouteList)
        route.TrafficInfoNotice = TrafficInfoNotice;
}

void TTimetableList::AddAbbreviationTable(TAbbreviationTable table) {
    const QString key = table.GroupId + table.Type;
    HashMapPut(AbbreviationTables, key, std::move(table));
}

const TAbbreviationTable* TTimetableList::FindAbbreviationTable(const QString& groupId, const QString& type) const {
    return HashMapFind(AbbreviationTables, groupId + type);
}

int TLineTimetableInfo::GetTrainRemainNumber(const QString& type) const {
    const TTrainRemainNumber* found = TrainRemainNumbers.FindFirst(&TTrainRemainNumber::Type, type);
    return found ? found->Number : 0;
}

} // namespace norvel
