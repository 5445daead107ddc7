#pragma once

#include "foundation/collections/ClassHashTables.h"
#include "stations/queries/Choice.h"

#include <QHash>
#include <QPolygon>
#include <QRgb>

namespace norvel {

/// The kind mask that lets every route through.
inline constexpr int kAllKinds = 65535;

/// One route of the line map, in data units.
struct TMapRoute {
    QString ID;
    QString RouteName;
    int Kind = 0;
    QRgb DefaultColor = 0;
    std::vector<QPolygon> Pieces;
    QStringList StationCodes;
    TChoice ListEntry; ///< how it stands in the line list
};

/// One station's label, in data units.
struct TMapStation {
    QString Code;
    QString Caption;
    QRect Box;
    bool DotForm = false; ///< a dot with the caption beside it, instead of a box
    bool Across = false;  ///< leads to another area
    QString AreaKey;      ///< empty when it names no area
    QStringList RouteNames;
    QStringList RouteIDs;
};

/// What an area's data file describes, whatever the magnification.
class TAreaMap {
public:
    /// Reads the deciphered lines of the file. Throws TError for a damaged one.
    TAreaMap(const QStringList& lines, const TStrHashTable& areas);

    /// In drawing order.
    const std::vector<TMapRoute>& Routes() const { return routes_; }
    const std::vector<TMapStation>& Stations() const { return stations_; }

    /// Positions in those two; -1 when there is none.
    int RouteIndex(const QString& id) const { return routeIndexes_.value(id, -1); }
    int StationIndex(const QString& code) const { return stationIndexes_.value(code, -1); }

    QRect Extent;
    QPoint DefaultCenter;
    QString DefaultStation;

private:
    void AddRoutes(std::vector<QStringList> lineRecords, const std::vector<QStringList>& listRecords);
    void AddStation(TMapStation station);

    std::vector<TMapRoute> routes_;
    std::vector<TMapStation> stations_;
    QHash<QString, int> routeIndexes_;
    QHash<QString, int> stationIndexes_;
};

/// Nothing when the file is missing or damaged.
std::optional<TAreaMap> LoadDatFile(const QString& path, const TStrHashTable& areas);

/// An entry of the kind filter.
struct TRouteKind {
    QString Name;
    int Mask = kAllKinds;

    bool IsJr() const { return Name == u"JR" || Name == u"ＪＲ"; }
};

/// The kinds, in their order, of the file that lies beside an area's data file.
std::vector<TRouteKind> LoadRouteKinds(const QString& dataPath);

} // namespace norvel
