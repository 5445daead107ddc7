#include "stations/db/Schema.h"

namespace norvel {
namespace {

using enum TColumnType;

constexpr bool kRequired = true;
constexpr bool kUnique = true;

/// Appends the columns `first` to `last`, all of one type.
void AddColumns(TTableSchema& schema, int first, int last, TColumnType type, bool required = false) {
    for (int number = first; number <= last; ++number)
        schema.Columns.push_back({QString::number(number), type, required});
}

TTableSchema Expenses() {
    return {kExpenseTable,
            "L20",
            {
                {"1", Text, kRequired}, // key of the recording
                {"2", Text},            // date
                {"3", Integer},         // candidate number within the key
                {"4", Text},            // boarding time
                {"5", Text},            // alighting time
                {"6", Enciphered},      // route
                {"7", Currency},        // fare in use
                {"8", Currency},        // normal fare
                {"9", Currency},        // fare with a commuter pass
                {"A", Enciphered},      // note 1
                {"B", Text},            // flags: recorded candidate, tick
                {"C", Text},            // first station
                {"D", Text},            // via 1
                {"E", Text},            // last station
                {"F", Text},            // via 2
                {"G", Text},            // via 3
                {"H", Text},            // via 4
                {"I", Integer},         // 0 normal fare, 1 commuter-pass fare
                {"J", Text},            // distance
                {"K", Currency},        // round-trip fare
                {"L", Currency},        // fare 2
                {"M", Enciphered},      // note 2
                {"N", Currency},        // fare 3
                {"O", Enciphered},      // note 3
                {"P", Text},            // round trip
            },
            {}};
}

/// Station codes, section.
TTableSchema CommuterPass() {
    return {kCommuterPassTable, "L30", {{"1", Text, kRequired}, {"2", Enciphered}}, {}};
}

TTableSchema StationSets() {
    // NULLs are all different to a unique index, so a missing via is indexed as -1.
    const QString key =
        "L40_COL1, L40_COL2, IFNULL(L40_COL3, -1), IFNULL(L40_COL4, -1), IFNULL(L40_COL5, -1), IFNULL(L40_COL6, -1)";
    TTableSchema schema{kStationSetTable, "L40", {}, {{"L4000000px", key, kUnique}}};
    AddColumns(schema, 1, 2, Integer, kRequired); // board, alight
    AddColumns(schema, 3, 6, Integer);            // vias
    AddColumns(schema, 7, 8, Text, kRequired);    // protect flag, time stamp
    AddColumns(schema, 9, 9, Integer, kRequired); // use count
    return schema;
}

/// Station, nickname, protect flag, time stamp, use count.
TTableSchema RegisteredStations() {
    return {kRegisteredStationTable,
            "L50",
            {{"1", Integer, kRequired}, {"2", Enciphered}, {"3", Text}, {"4", Text}, {"5", Integer}},
            {{"L5000000px", "L50_COL1", kUnique}}};
}

TTableSchema Notices() {
    return {kNoticeTable,
            "L60",
            {
                {"1", Text, kRequired}, // message id
                {"2", Text},            // date
                {"3", Text},            // time
                {"4", Enciphered},      // headline
                {"5", Enciphered},      // all lines
                {"6", Text},            // read mark
                {"7", Enciphered},      // button text
                {"8", Enciphered},      // link address
            },
            {{"L6000000px", "L60_COL1", kUnique}}};
}

/// Line-station code, direction, display text, home flag, order.
TTableSchema BoardEntries() {
    return {kBoardEntryTable,
            "L70",
            {{"1", Text}, {"2", Text}, {"3", Enciphered}, {"4", Text}, {"5", Integer}},
            {{"L7000000px", "L70_COL1, L70_COL2", kUnique}}};
}

TTableSchema Landmarks() {
    return {kLandmarkTable,
            "L80",
            {
                {"1", Integer, kRequired},    // id
                {"2", Enciphered, kRequired}, // name
                {"3", Integer, kRequired},    // station 1
                {"4", Text},                  // time stamp
                {"5", Integer, kRequired},    // order
                {"6", Enciphered},            // readings
                {"7", Enciphered},            // means 1
                {"8", Integer},               // minutes 1
                {"9", Currency},              // charge 1
                {"10", Integer},              // station 2
                {"11", Enciphered},           // means 2
                {"12", Integer},              // minutes 2
                {"13", Currency},             // charge 2
                {"14", Integer},              // station 3
                {"15", Enciphered},           // means 3
                {"16", Integer},              // minutes 3
                {"17", Currency},             // charge 3
                {"18", Integer},              // latitude
                {"19", Integer},              // longitude
                {"20", Text},                 // first valid day
                {"21", Text},                 // last valid day
            },
            {{"L8000001px", "L80_COL1", kUnique}, {"L80px2", "L80_COL1"}}};
}

TTableSchema History() {
    TTableSchema schema{kHistoryTable,
                        "L90",
                        {{"1", Text, kRequired}, {"2", Text, kRequired}, {"3", Integer, kRequired}}, // date, time, kind
                        {{"L9000002px", "L90_COL1, L90_COL2, L90_COL3", kUnique}, {"L90px2", "L90_COL1, L90_COL2"}}};
    AddColumns(schema, 4, 29, Text);     // mark, departure, arrival, then the request's parameters
    AddColumns(schema, 30, 33, Integer); // bus company, stop, route, destination
    AddColumns(schema, 34, 37, Text);    // week, reply file names, FT, FM
    AddColumns(schema, 38, 38, Integer); // sec_no
    return schema;
}

/// Date, time, kind, extra-parameter list.
TTableSchema HistoryExtras() {
    return {kHistoryExtraTable,
            "L91",
            {{"1", Text, kRequired}, {"2", Text, kRequired}, {"3", Integer, kRequired}, {"4", Text}},
            {{"L9000003px", "L91_COL1, L91_COL2, L91_COL3", kUnique}, {"L91px2", "L91_COL1, L91_COL2"}}};
}

TTableSchema Conditions() {
    const QString key = "LA0_COL1, LA0_COL2, LA0_COL3, LA0_COL4, LA0_COL5, LA0_COL6, LA0_COL7, LA0_COL8";
    TTableSchema schema{kConditionTable, "LA0", {}, {{"LA000000px", key, kUnique}, {"LA0px2", key}}};
    AddColumns(schema, 1, 3, Integer, kRequired); // board, alight, kind of search
    AddColumns(schema, 4, 4, Text, kRequired);    // hour
    AddColumns(schema, 5, 20, Text);              // positions of two points, conditions, transfer times
    AddColumns(schema, 21, 21, Integer);          // use count
    return schema;
}

TTableSchema TimetableUses() {
    const QString key = "LB0_COL1, LB0_COL2, LB0_COL3";
    TTableSchema schema{kTimetableUseTable, "LB0", {}, {{"LB000000px", key, kUnique}, {"LB0px2", key}}};
    AddColumns(schema, 1, 3, Integer, kRequired); // station, line, direction
    AddColumns(schema, 4, 5, Text, kRequired);    // day type, date
    AddColumns(schema, 6, 6, Integer, kRequired); // use count
    AddColumns(schema, 7, 8, Text, kRequired);    // revised flag, time stamp of the last use
    return schema;
}

} // namespace

const std::vector<TTableSchema>& UserTableSchemas() {
    static const std::vector<TTableSchema> kSchemas = {
        Expenses(),  CommuterPass(), StationSets(),   RegisteredStations(), Notices(),       BoardEntries(),
        Landmarks(), History(),      HistoryExtras(), Conditions(),         TimetableUses(),
    };
    return kSchemas;
}

} // namespace norvel
