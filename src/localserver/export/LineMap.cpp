#include "localserver/export/LineMap.h"

#include "localserver/export/LabelLayout.h"
#include "platform/Codec.h"

#include <QLineF>

namespace norvel::localserver {
namespace {

enum TKindMask { JrKind = 1, SubwayKind = 2, PrivateKind = 4, ExpressKind = 8 };
constexpr int kLabelHeight = 20;
constexpr int kJunctionLabelHeight = 24;
/// Blank room around the stations, so that the middle of a small area can be the middle of a large window.
constexpr QPoint kSheetMargin(500, 300);
constexpr double kParallelLineGap = 5;
/// Keeps a record within the longest text that can be enciphered.
constexpr int kMostPointsPerRecord = 100;

using TEdge = std::pair<int, int>;

int KindOf(const TNetwork& network, const TNetLine& line) {
    if (line.Means == TMeans::Shinkansen || line.Means == TMeans::LimitedExpress)
        return ExpressKind;
    if (network.Operators[line.Operator].IsJr())
        return JrKind;
    return line.Means == TMeans::Subway ? SubwayKind : PrivateKind;
}

/// Draws one area. Where a line leaves it, the first station outside is shown as a way across.
class TSheet {
public:
    TSheet(const TNetwork& network, const std::vector<TMapArea>& areas, const TMapArea& area)
        : network_(network), area_(area) {
        for (const TMapArea& each : areas)
            for (const int station : each.Stations)
                areaOf_[station] = &each;
        for (const int station : area.Stations)
            AddLabel(station);
        for (int line = 0; line < int(network.Lines.size()); ++line)
            if (network.HasStationTimetables(network.Lines[line]))
                CollectEdges(line);
        std::vector<TEdge> edges;
        for (const auto& [edge, lines] : linesOnEdge_)
            edges.emplace_back(labelOf_.at(edge.first), labelOf_.at(edge.second));
        boxes_ = LayOutLabels(labels_, edges);
        for (QRect& box : boxes_)
            box.translate(kSheetMargin);
    }

    QStringList Records() const {
        QRect extent(0, 0, 1, 1);
        for (const QRect& box : boxes_)
            extent |= box.translated(kSheetMargin);
        const int hub = *std::ranges::max_element(area_.Stations, {},
                                                  [&](int station) { return labels_[labelOf_.at(station)].Rank; });
        const QPoint centre = Box(hub).center();
        QStringList records{
            QString("MINMAX,0,0,%1,%2,%3,%4").arg(extent.width()).arg(extent.height()).arg(centre.x()).arg(centre.y()),
            QString("CONDITION,0,%1,0,box").arg(network_.Stations[hub].Code)};
        for (const auto& [line, edges] : edgesOfLine_) {
            records += LineRecords(line, edges);
            records += QString("Rosen,%1,0,\"%2\"").arg(network_.Lines[line].Code).arg(network_.Lines[line].Name);
        }
        for (const auto& [station, label] : labelOf_)
            records += LabelRecord(station);
        return records;
    }

private:
    bool IsInside(int station) const { return areaOf_.at(station) == &area_; }
    QRect Box(int station) const { return boxes_[labelOf_.at(station)]; }

    void AddLabel(int index) {
        if (!labelOf_.emplace(index, int(labels_.size())).second)
            return;
        const TNetStation& station = network_.Stations[index];
        const int lines = int(std::ranges::count_if(
            station.Lines, [&](int line) { return network_.HasStationTimetables(network_.Lines[line]); }));
        const int height = lines > 2 ? kJunctionLabelHeight : kLabelHeight;
        labels_.push_back({station.Position, {Cp932Length(station.Name) * (height - 6) / 2 + 4, height}, lines});
    }

    void CollectEdges(int line) {
        std::vector<int> order = network_.Lines[line].Stations;
        if (network_.Lines[line].IsLoop)
            order.push_back(order.front());
        for (size_t i = 1; i < order.size(); ++i) {
            if (!IsInside(order[i - 1]) && !IsInside(order[i]))
                continue;
            AddLabel(order[i - 1]);
            AddLabel(order[i]);
            edgesOfLine_[line].emplace_back(order[i - 1], order[i]);
            linesOnEdge_[std::minmax(order[i - 1], order[i])].push_back(line);
        }
    }

    // Lines between the same two stations run side by side.
    QPointF OffsetOf(int line, const TEdge& edge) const {
        const TEdge sorted = std::minmax(edge.first, edge.second);
        const std::vector<int>& lines = linesOnEdge_.at(sorted);
        const double place = double(std::ranges::find(lines, line) - lines.begin()) - double(lines.size() - 1) / 2;
        const QLineF normal =
            QLineF(Box(sorted.first).center(), Box(sorted.second).center()).normalVector().unitVector();
        return QPointF(normal.dx(), normal.dy()) * place * kParallelLineGap * (normal.dx() + normal.dy() < 0 ? -1 : 1);
    }

    QStringList LineRecords(int index, const std::vector<TEdge>& edges) const {
        std::vector<QStringList> pieces;
        QSet<int> named;
        int previous = -1;
        for (const TEdge& edge : edges) {
            if (edge.first != previous || pieces.back().size() >= kMostPointsPerRecord)
                pieces.emplace_back();
            for (const int station : {edge.first, edge.second}) {
                const QPoint point = Box(station).center() + OffsetOf(index, edge).toPoint();
                pieces.back() += QString("%1;%2").arg(point.x()).arg(point.y());
                if (!named.contains(station))
                    pieces.back().back() += ';' + QString::number(network_.Stations[station].Code);
                named.insert(station);
            }
            previous = edge.second;
        }
        const TNetLine& line = network_.Lines[index];
        QStringList records;
        for (const QStringList& points : pieces)
            records += QString("Line,%1-%2,\"%3\",%4,#%5,")
                           .arg(line.Code)
                           .arg(records.size() + 1)
                           .arg(line.Name)
                           .arg(KindOf(network_, line))
                           .arg(line.Colour) +
                       points.join(',');
        return records;
    }

    QString LabelRecord(int index) const {
        const TNetStation& station = network_.Stations[index];
        QStringList routes;
        for (const int line : station.Lines)
            if (edgesOfLine_.contains(line))
                routes += network_.Lines[line].Name + ':' + QString::number(network_.Lines[line].Code);
        const QRect box = Box(index);
        return QString("%1,%2,%3,%4,%5,%6,\"%7\",%8,\"%9\",0,0,%10")
            .arg(IsInside(index) ? "RectText" : "RectTextAcross")
            .arg(station.Code)
            .arg(box.x())
            .arg(box.y())
            .arg(box.width())
            .arg(box.height())
            .arg(station.Name)
            .arg(routes.size())
            .arg(routes.join(';'), areaOf_.at(index)->Name);
    }

    const TNetwork& network_;
    const TMapArea& area_;
    std::map<int, const TMapArea*> areaOf_;
    std::map<int, int> labelOf_;
    std::vector<TMapLabel> labels_;
    std::vector<QRect> boxes_;
    std::map<int, std::vector<TEdge>> edgesOfLine_;
    std::map<TEdge, std::vector<int>> linesOnEdge_;
};

} // namespace

std::vector<TMapArea> MapAreasOf(const TNetwork& network) {
    std::map<int, std::vector<int>> regions;
    for (int index = 0; index < int(network.Stations.size()); ++index) {
        const TNetStation& station = network.Stations[index];
        if (std::ranges::any_of(station.Lines,
                                [&](int line) { return network.HasStationTimetables(network.Lines[line]); }))
            regions[RegionOfPrefecture(station.Prefecture)].push_back(index);
    }
    std::vector<TMapArea> areas;
    for (const auto& [region, stations] : regions)
        areas.push_back({0, RegionName(region), stations});
    std::ranges::stable_sort(areas, std::greater(), [](const TMapArea& area) { return area.Stations.size(); });
    for (int key = 1; TMapArea & area : areas)
        area.Key = key++;
    return areas;
}

QStringList LineMapRecords(const TNetwork& network, const std::vector<TMapArea>& areas, const TMapArea& area) {
    return TSheet(network, areas, area).Records();
}

QStringList LineMapKinds() {
    constexpr std::pair<const char*, TKindMask> kKinds[] = {
        {"JR", JrKind}, {"地下鉄", SubwayKind}, {"私鉄", PrivateKind}, {"新幹線・特急", ExpressKind}};
    QStringList lines;
    for (const auto& [name, mask] : kKinds)
        lines += QString("%1,%2,%3").arg(lines.size()).arg(name).arg(mask);
    return lines;
}

} // namespace norvel::localserver
