#pragma once

#include <QStringList>
#include <vector>

namespace norvel {

inline constexpr char kTableFileExtension[] = ".DAT";

/// Shipped tables, each with its columns in order; * marks an enciphered one.
inline constexpr char kAirlineTable[] = "D0000000";            ///< name*, code, line names*, picture*
inline constexpr char kStationTable[] = "D2000000";            ///< code, name*, readings*, other names*, map area
inline constexpr char kPrefectureTable[] = "D3000000";         ///< number, name*, area
inline constexpr char kStationSpotTable[] = "D5000000";        ///< station, category, detail
inline constexpr char kStationPositionTable[] = "D6000000";    ///< station, five times latitude and longitude
inline constexpr char kLinkTable[] = "D7000000";               ///< key, address*
inline constexpr char kSpotCategoryTable[] = "DA000000";       ///< code, name*
inline constexpr char kLineStationTable[] = "DB000000";        ///< line, station, line-station code, order
inline constexpr char kLinePrefectureTable[] = "DC000000";     ///< line, prefecture
inline constexpr char kDirectionTable[] = "DD000000";          ///< line, station, direction, name code
inline constexpr char kDirectionNameTable[] = "DE000000";      ///< code, name*
inline constexpr char kLineTable[] = "DF000000";               ///< code, name*
inline constexpr char kStatusAreaTable[] = "DG000000";         ///< area, operator, settings key*, name*
inline constexpr char kOperatorTable[] = "DH000000";           ///< code, name*, text*
inline constexpr char kBusStopTable[] = "DI000000";            ///< stop, company, name*, readings*, airport code
inline constexpr char kAirportBusStopTable[] = "DI000001";     ///< likewise
inline constexpr char kBusCompanyTable[] = "DJ000000";         ///< code, name*, order, area, kind
inline constexpr char kAirportBusCompanyTable[] = "DJ000001";  ///< likewise
inline constexpr char kBusRouteTable[] = "DK000000";           ///< code, name*
inline constexpr char kBusRouteFamilyTable[] = "DK000001";     ///< route, family name*
inline constexpr char kBusDestinationTable[] = "DL000000";     ///< code, name*
inline constexpr char kRouteDestinationTable[] = "DM000000";   ///< route, stop or 0, direction, destination
inline constexpr char kStationBusStopTable[] = "DN000000";     ///< station, stop
inline constexpr char kStationAirportStopTable[] = "DN000001"; ///< likewise
inline constexpr char kRouteStopTable[] = "DP000000";    ///< route, direction, sequence, stop, kind, 16 diagram pieces
inline constexpr char kCompanyRouteTable[] = "DP000001"; ///< route, direction, company
inline constexpr char kMapAreaTable[] = "DQ000000";      ///< area, file name*
inline constexpr char kLineColorTable[] = "DS000000";    ///< line group, colour as RRGGBB

/// User tables; UserSchemas.cpp describes their columns.
inline constexpr char kExpenseTable[] = "L2000001";
inline constexpr char kCommuterPassTable[] = "L3000000";
inline constexpr char kStationSetTable[] = "L4000000";
inline constexpr char kRegisteredStationTable[] = "L5000000";
inline constexpr char kNoticeTable[] = "L6000000";
inline constexpr char kBoardEntryTable[] = "L7000000";
inline constexpr char kLandmarkTable[] = "L8000001";
inline constexpr char kHistoryTable[] = "L9000002";
inline constexpr char kHistoryExtraTable[] = "L9000003";
inline constexpr char kConditionTable[] = "LA000000";
inline constexpr char kTimetableUseTable[] = "LB000000";

/// What a column holds. Enciphered is text that is stored through Txango.
enum class TColumnType { Integer, Text, Enciphered, Currency };

/// One column. Its name is the table's prefix, "_COL" and the suffix.
struct TColumnSchema {
    QString Suffix;
    TColumnType Type = TColumnType::Text;
    bool Required = false;
};

/// One index; `Columns` is its SQL column list.
struct TIndexSchema {
    QString Name;
    QString Columns;
    bool Unique = false;
};

/// The definition of one table.
struct TTableSchema {
    QString Name;
    QString Prefix;
    std::vector<TColumnSchema> Columns;
    std::vector<TIndexSchema> Indexes;

    QStringList ColumnNames() const;
    QString CreateTableSql() const;
    QStringList CreateIndexSql() const;
};

const std::vector<TTableSchema>& ShippedTableSchemas();
/// In the order in which they are checked at start-up.
const std::vector<TTableSchema>& UserTableSchemas();
/// Throws TError for a name that is no table.
const TTableSchema& SchemaOf(const QString& table);

inline bool IsUserTable(const QString& table) {
    return table.startsWith('L');
}

} // namespace norvel
