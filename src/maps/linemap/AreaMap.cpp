#include "maps/linemap/AreaMap.h"

#include "foundation/text/CommaText.h"
#include "foundation/text/Numbers.h"
#include "foundation/text/Xango.h"
#include "platform/Error.h"
#include "platform/Folders.h"

#include <QFileInfo>

#include <climits>

namespace norvel {
namespace {

/// Far beyond any real area; it keeps the arithmetic on pixels from overflowing.
constexpr int kLargestCoordinate = 1'000'000;
constexpr int kFirstPointField = 5;

[[noreturn]] void ThrowDamaged() {
    throw TError("路線図を描画できませんでした");
}

const QString& Field(const QStringList& record, int index) {
    if (index >= record.size())
        ThrowDamaged();
    return record[index];
}

int Number(const QStringList& record, int index) {
    const std::optional<int> number = ParseInt(Field(record, index));
    if (!number)
        ThrowDamaged();
    return *number;
}

QPoint Point(const QStringList& record, int index) {
    const QPoint point(Number(record, index), Number(record, index + 1));
    if (std::max(std::abs(qint64(point.x())), std::abs(qint64(point.y()))) > kLargestCoordinate)
        ThrowDamaged();
    return point;
}

QRect Rect(const QStringList& record, int index) {
    const QPoint size = Point(record, index + 2);
    return {Point(record, index), QSize(size.x(), size.y())};
}

QRgb Color(const QString& text) {
    const std::optional<unsigned> color = ParseHex(text.mid(1, 6));
    if (!color || text.size() < 7)
        ThrowDamaged();
    return *color;
}

/// Records whose IDs are no numbers come last.
std::pair<int, int> RankOf(const QStringList& lineRecord) {
    const TKeyValue id = SplitKeyValue(Field(lineRecord, 1), "-");
    return {ParseIntOr(id.Key, INT_MAX), ParseIntOr(id.Value, INT_MAX)};
}

void AddPiece(TMapRoute& route, QStringList record) {
    if (record.last().isEmpty())
        record.removeLast();
    QPolygon piece;
    for (QString& field : record.mid(kFirstPointField)) {
        const QStringList parts = field.replace(' ', ';').split(';', Qt::SkipEmptyParts);
        piece << Point(parts, 0);
        if (parts.size() > 2)
            route.StationCodes << parts[2];
    }
    route.Pieces.push_back(piece);
}

TMapStation ReadStation(const QStringList& record, bool dotsAllowed, const QHash<QString, QString>& areaKeys) {
    TMapStation station;
    station.Code = Field(record, 1);
    station.Box = Rect(record, 2);
    station.Caption = Field(record, 6);
    station.Across = record[0] == u"RectTextAcross";
    station.DotForm = Number(record, 7) <= 1 && dotsAllowed && !station.Across && record.value(12) != u"1";
    station.AreaKey = areaKeys.value(record.value(11));
    for (const QString& piece : Field(record, 8).split(';', Qt::SkipEmptyParts)) {
        const TKeyValue route = SplitKeyValue(piece, ":");
        station.RouteNames << route.Key;
        station.RouteIDs << route.Value;
    }
    return station;
}

} // namespace

TAreaMap::TAreaMap(const QStringList& lines, const TStrHashTable& areas) {
    std::vector<QStringList> lineRecords, labelRecords, listRecords;
    QStringList extent;
    QString labelMode;
    for (const QString& line : lines) {
        const QStringList record = SplitCommaText(line);
        const QString kind = record.value(0);
        if (kind == u"Line" || kind == u"LineAcross") {
            lineRecords.push_back(record);
        } else if (kind == u"RectText" || kind == u"RectTextAcross") {
            labelRecords.push_back(record);
        } else if (kind == u"Rosen") {
            listRecords.push_back(record);
        } else if (kind == u"MINMAX") {
            extent = record;
        } else if (kind == u"CONDITION") {
            DefaultStation = record.value(2, DefaultStation);
            labelMode = record.value(4, labelMode);
        }
    }
    Extent = Rect(extent, 1);
    DefaultCenter = Point(extent, 5);
    AddRoutes(std::move(lineRecords), listRecords);

    QHash<QString, QString> areaKeys;
    for (const QString& key : areas.GetKeys())
        areaKeys[areas.GetValue(key)] = key;
    for (const QStringList& record : labelRecords)
        AddStation(ReadStation(record, labelMode == u"left", areaKeys));
}

void TAreaMap::AddRoutes(std::vector<QStringList> lineRecords, const std::vector<QStringList>& listRecords) {
    std::ranges::stable_sort(lineRecords, {}, RankOf);
    for (const QStringList& record : lineRecords) {
        const QString id = SplitKeyValue(Field(record, 1), "-").Key;
        const int kind = Number(record, 3);
        const QRgb color = Color(Field(record, 4));
        if (!routeIndexes_.contains(id)) {
            if (routes_.size() >= listRecords.size())
                ThrowDamaged();
            const QStringList& entry = listRecords[routes_.size()];
            routeIndexes_[id] = int(routes_.size());
            routes_.push_back({id, record[2], kind, color, {}, {}, {Field(entry, 1), Field(entry, 3)}});
        }
        AddPiece(routes_[RouteIndex(id)], record);
    }
}

void TAreaMap::AddStation(TMapStation station) {
    if (const int earlier = StationIndex(station.Code); earlier >= 0) {
        stations_[earlier] = std::move(station);
    } else {
        stationIndexes_[station.Code] = int(stations_.size());
        stations_.push_back(std::move(station));
    }
}

std::optional<TAreaMap> LoadDatFile(const QString& path, const TStrHashTable& areas) {
    try {
        return TAreaMap(ReadEncipheredLines(path), areas);
    } catch (const TError&) {
        return std::nullopt;
    }
}

std::vector<TRouteKind> LoadRouteKinds(const QString& dataPath) {
    const QFileInfo data(dataPath);
    std::multimap<int, TRouteKind> ordered;
    for (const QString& line : ReadEncipheredLines(ResolvePath(data.path(), data.completeBaseName() + ".txt"))) {
        const QStringList record = SplitCommaText(line);
        if (record.size() >= 3)
            ordered.insert({ParseIntOr(record[0], INT_MAX), {record[1], ParseIntOr(record[2], kAllKinds)}});
    }
    std::vector<TRouteKind> kinds;
    for (const auto& [order, kind] : ordered)
        kinds.push_back(kind);
    return kinds;
}

} // namespace norvel
