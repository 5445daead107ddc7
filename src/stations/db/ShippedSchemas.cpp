#include "stations/db/Schema.h"

namespace norvel {
namespace {

using enum TColumnType;

/// A table with a plain index on each of the column lists by which it is searched or joined.
TTableSchema Table(const QString& name, const QString& prefix, std::vector<TColumnSchema> columns,
                   const QStringList& indexed = {}) {
    TTableSchema schema{name, prefix, std::move(columns), {}};
    for (const QString& list : indexed)
        schema.Indexes.push_back({name + "ix" + QString::number(schema.Indexes.size() + 1), list});
    return schema;
}

std::vector<TColumnSchema> Integers(int count) {
    std::vector<TColumnSchema> columns;
    for (int number = 1; number <= count; ++number)
        columns.push_back({QString::number(number), Integer});
    return columns;
}

TTableSchema NameTable(const QString& name, const QString& prefix) {
    return Table(name, prefix, {{"1", Integer}, {"2", Enciphered}}, {prefix + "_COL1"});
}

TTableSchema BusStopTable(const QString& name) {
    return Table(name, "DI0", {{"1", Integer}, {"2", Integer}, {"3", Enciphered}, {"4", Enciphered}, {"5", Text}},
                 {"DI0_COL1", "DI0_COL2"});
}

TTableSchema BusCompanyTable(const QString& name) {
    return Table(name, "DJ0", {{"1", Integer}, {"2", Enciphered}, {"4", Integer}, {"5", Integer}, {"6", Integer}},
                 {"DJ0_COL1"});
}

} // namespace

const std::vector<TTableSchema>& ShippedTableSchemas() {
    static const std::vector<TTableSchema> kSchemas = {
        Table(kAirlineTable, "D00", {{"2", Enciphered}, {"3", Integer}, {"4", Enciphered}, {"5", Enciphered}}),
        Table(kStationTable, "D20",
              {{"1", Integer}, {"2", Enciphered}, {"3", Enciphered}, {"4", Enciphered}, {"5", Integer}}, {"D20_COL1"}),
        Table(kPrefectureTable, "D30", {{"1", Integer}, {"2", Enciphered}, {"3", Integer}}),
        Table(kStationSpotTable, "D50", {{"1", Integer}, {"2", Integer}, {"3", Text}}, {"D50_COL1"}),
        Table(kStationPositionTable, "D60", Integers(11), {"D60_COL1"}),
        Table(kLinkTable, "D70", {{"1", Text}, {"2", Enciphered}}),
        NameTable(kSpotCategoryTable, "DA0"),
        Table(kLineStationTable, "DB0", {{"1", Integer}, {"2", Integer}, {"3", Text}, {"4", Integer}},
              {"DB0_COL1, DB0_COL2", "DB0_COL2", "DB0_COL3"}),
        Table(kLinePrefectureTable, "DC0", Integers(2), {"DC0_COL2"}),
        Table(kDirectionTable, "DD0", Integers(4), {"DD0_COL1, DD0_COL2"}),
        NameTable(kDirectionNameTable, "DE0"),
        NameTable(kLineTable, "DF0"),
        Table(kStatusAreaTable, "DG0", {{"1", Integer}, {"2", Integer}, {"3", Enciphered}, {"4", Enciphered}}),
        Table(kOperatorTable, "DH0", {{"1", Integer}, {"2", Enciphered}, {"3", Enciphered}}),
        BusStopTable(kBusStopTable),
        BusStopTable(kAirportBusStopTable),
        BusCompanyTable(kBusCompanyTable),
        BusCompanyTable(kAirportBusCompanyTable),
        NameTable(kBusRouteTable, "DK0"),
        Table(kBusRouteFamilyTable, "DK1", {{"1", Integer}, {"2", Enciphered}}, {"DK1_COL1"}),
        NameTable(kBusDestinationTable, "DL0"),
        Table(kRouteDestinationTable, "DM0", Integers(4), {"DM0_COL1, DM0_COL3"}),
        Table(kStationBusStopTable, "DN0", Integers(2), {"DN0_COL1"}),
        Table(kStationAirportStopTable, "DN0", Integers(2), {"DN0_COL1"}),
        Table(kRouteStopTable, "DP0", Integers(21), {"DP0_COL1, DP0_COL2, DP0_COL3", "DP0_COL3", "DP0_COL4"}),
        Table(kCompanyRouteTable, "DP1", Integers(3), {"DP1_COL3"}),
        Table(kMapAreaTable, "DQ0", {{"1", Integer}, {"3", Enciphered}}),
        Table(kLineColorTable, "DS0", {{"1", Integer}, {"2", Text}}),
    };
    return kSchemas;
}

} // namespace norvel
