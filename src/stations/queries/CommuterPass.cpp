#include "stations/queries/CommuterPass.h"

#include "foundation/model/TrainDoc.h"

#include <QLocale>

namespace norvel {
namespace {

constexpr char kPassType[] = "business";

bool IsWalk(const TLine& leg) {
    return leg.RailKind == "徒歩" || leg.RailKind == "移動";
}

QString SectionOf(const TLineList& legs) {
    QString section;
    for (int index = 0; index < legs.GetCount(); ++index) {
        const TLine& leg = legs[index];
        const bool last = index == legs.GetCount() - 1;
        if (index == 0 && IsWalk(leg))
            continue;
        section += leg.StationFrom->StationName;
        if (last && IsWalk(leg))
            break;
        section += "～";
        if (last)
            section += leg.StationTo->StationName;
    }
    return section;
}

QString FareLineOf(const TCommuterFareList& fares) {
    if (fares.IsEmpty())
        return "この経路では定期運賃をサポートしていません";
    QString line = "通勤";
    const QLocale c(QLocale::English, QLocale::UnitedStates);
    for (const TCommuterFare& fare : fares)
        line += "　" + fare.Term + "　" + c.toString(fare.Fare.toLongLong()) + "円";
    return line;
}

} // namespace

std::optional<TPassOffer> MakePassOffer(const TTrainDoc& result, int routeIndex) {
    try {
        const TRoute& route = result.RouteList->GetItem(routeIndex);
        const TCommuterFareList* fares = route.FindCommuterFareList(kPassType);
        if (!fares)
            return std::nullopt;
        TPassOffer offer{fares->CommuterRegistKey, {}, {}};
        try {
            offer.Section = SectionOf(*route.LineList);
        } catch (const std::exception&) {
        }
        offer.FareLine = FareLineOf(*fares);
        return offer;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void RegisterPassSection(const TDatabase& database, const QString& key, const QString& section) {
    database.Transaction({"L3000000"}, [&](TConnection& connection) {
        const TSqlValues values{key, SqlEnciphered(section)};
        if (connection.FirstRow("SELECT L30_COL1 FROM L3000000").Exists())
            connection.RunSql("UPDATE L3000000 SET L30_COL1 = ?, L30_COL2 = ?", values);
        else
            connection.RunSql("INSERT INTO L3000000 (L30_COL1, L30_COL2) VALUES (?, ?)", values);
    });
}

void DeletePassSection(const TDatabase& database) {
    database.RunSql("DELETE FROM L3000000");
}

} // namespace norvel
