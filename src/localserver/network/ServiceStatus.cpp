#include "localserver/network/ServiceStatus.h"

namespace norvel::localserver {
namespace {

constexpr TStatusGroup kGroups[] = {
    {1, "在来線・私鉄",
     "在来線、私鉄、バスの運転見合わせや遅れをお知らせします。\\n実際の運行状況は各社にご確認ください。"},
    {2, "新幹線・長距離",
     "新幹線、特急列車、空路の運休や遅れをお知らせします。\\n実際の運行状況は各社にご確認ください。"},
    {3, "地下鉄", "地下鉄各線の運転見合わせや遅れをお知らせします。\\n実際の運行状況は各社にご確認ください。"},
};

enum TAreaIndex { Capital, Tohoku, Shinetsu, Shinkansen, LongDistance, Subway };

constexpr TStatusArea kAreas[] = {
    {1, 1, "SYUTOKEN", "在来線　首都圏ほか"},  {2, 1, "TOUHOKU", "在来線　東北エリア"},
    {3, 1, "SHINETU", "在来線　信越エリア"},   {4, 2, "SHINKANSEN", "長距離　新幹線"},
    {5, 2, "CHOUKYORI", "長距離　特急・空路"}, {6, 3, "EIDAN", "地下鉄　全線"},
};

} // namespace

std::span<const TStatusGroup> StatusGroups() {
    return kGroups;
}

std::span<const TStatusArea> StatusAreas() {
    return kAreas;
}

const TStatusArea& StatusAreaOf(const TNetwork& network, const TNetLine& line) {
    if (line.Means == TMeans::Shinkansen)
        return kAreas[Shinkansen];
    if (line.Means == TMeans::LimitedExpress || line.Means == TMeans::Air)
        return kAreas[LongDistance];
    if (line.Means == TMeans::Subway)
        return kAreas[Subway];
    if (line.Stations.empty())
        return kAreas[Capital];
    const QString region = RegionName(RegionOfPrefecture(network.Stations[line.Stations.front()].Prefecture));
    return kAreas[region == "tohoku" ? Tohoku : region == "koshinetsu" ? Shinetsu : Capital];
}

std::vector<TIssuedReport> ReportsOf(const TNetLine& line, const QDateTime& now) {
    std::vector<TIssuedReport> reports;
    for (const TServiceReport& report : line.Reports) {
        QDateTime moment = now;
        moment.setTime(QTime(report.Time / 60, report.Time % 60));
        reports.push_back({moment > now ? moment.addDays(-1) : moment, report.Text});
    }
    std::ranges::stable_sort(reports, [](const auto& left, const auto& right) { return left.Moment > right.Moment; });
    return reports;
}

} // namespace norvel::localserver
