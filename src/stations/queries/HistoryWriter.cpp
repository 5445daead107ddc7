#include "stations/queries/HistoryWriter.h"

#include "foundation/collections/HashMap.h"
#include "foundation/model/RouteRoutines.h"
#include "foundation/text/CommaText.h"
#include "stations/db/Schema.h"
#include "stations/queries/BusQueries.h"
#include "stations/queries/RoutePoint.h"

namespace norvel {
namespace {

/// The function codes of the three bus searches.
constexpr char kRouteBusFunction[] = "10";
constexpr char kDestinationBusFunction[] = "20";
constexpr char kAirportBusFunction[] = "30";

constexpr char kRouteBusId[] = "tarvo_rosen";
constexpr char kAirportBusId[] = "tarvo_kuko";
constexpr int kAirportBusCompany = 99;

/// Puts together the two rows of one search.
struct TRecordBuilder {
    const TDatabase& Database;
    const TStationLists& Stations;
    const THashString& Request;
    const TTrainDoc& Document;
    const THistoryDisplay& Display;
    THistoryKind Kind = HistoryKindOf(Request.Get("api"));
    TChoice Board = Place("SF", kBoardPointCode, "VNN1");
    TChoice Alight = Place("ST", kAlightPointCode, "VNN2");

    TChoice Place(const char* parameter, const char* pointCode, const char* pointParameter) const {
        const QString code = Request.Get(parameter);
        if (code != pointCode)
            return {code, Stations.GetStationName(code)};
        const TRoutePoint point = ParseRoutePoint(Request.Get(pointParameter));
        return {point.Code, point.Name};
    }

    TSqlValue Number(const char* name, int absent = 0) const {
        return Request.Get(name).isEmpty() ? TSqlValue(absent) : SqlCode(Request.Get(name));
    }

    QString FileNames() const {
        const QString first = Request.Get("history_file_name");
        const bool hasTwo = Request.Get("api") == "TimeTable" || Kind == THistoryKind::StationTimetable;
        return hasTwo ? first + ',' + Request.Get("history_file_name2") : first;
    }

    TSqlValues Key() const { return {Request.Get("access_date"), Request.Get("access_time"), static_cast<int>(Kind)}; }

    // The values of L90_COL1 to L90_COL38.
    TSqlValues MainRow() const {
        TSqlValues row = Key();
        const auto copy = [&](std::initializer_list<const char*> names) {
            for (const char* name : names)
                row.push_back(Request.Get(name));
        };
        const QString id = Request.Get("id");
        const bool airportBus = id == kAirportBusId && Request.Get("FC") == kAirportBusFunction;
        row.insert(row.end(), {TSqlValue(), Board.Code, Alight.Code});
        copy({"SV1", "SV2", "SV3", "SV4", "CV", "DT"});
        row.push_back(Kind == THistoryKind::Air ? Display.Air.Time : Request.Get("TM"));
        copy({"SR", "RP", "EP", "AIR"});
        row.push_back("0");
        copy({"D", "DW", "PN", "NF", "CS"});
        row.push_back("");
        copy({"TP", "NM", "NT", "DC"});
        row.push_back(id == kRouteBusId || id == kAirportBusId ? QString() : id);
        row.insert(row.end(), {Number("com", airportBus ? kAirportBusCompany : 0), Number("bus"), Number("rut"),
                               Number("sec"), Request.Get("week"), FileNames()});
        copy({"FT", "FM"});
        row.push_back(Number("sec_no"));
        return row;
    }

    static void AddGiven(QStringList& items, const QString& name, const QString& value) {
        if (!value.isEmpty())
            items << name + '=' + value;
    }

    void CopyGiven(QStringList& items, std::initializer_list<const char*> names) const {
        for (const char* name : names)
            AddGiven(items, name, Request.Get(name));
    }

    QStringList RouteExtras() const {
        QStringList items;
        CopyGiven(items, {"SI"});
        AddGiven(items, "BN", Board.Name);
        AddGiven(items, "LN", Alight.Name);
        if (Request.Get("SF") == kBoardPointCode)
            CopyGiven(items, {"VN1", "VNN1", "VNK1"});
        if (Request.Get("ST") == kAlightPointCode)
            CopyGiven(items, {"VN2", "VNN2", "VNK2"});
        CopyGiven(items, {"TU", "BL", "SG"});
        return items;
    }

    QStringList TimetableExtras() const {
        const TLineAtStation line = GetLineStationInfo(Database, Board.Code);
        QStringList days;
        for (const char* pattern : {"平日", "土曜", "休日"})
            days << (FindTimetableForWeekPattern(Document, pattern) != nullptr ? "1" : "0");
        return {"TIMELINENAME=" + line.LineName,
                "TIMELINECODE=" + line.LineCode,
                "TIMESTCODE=" + line.StationCode,
                "TIMESTNAME=" + Stations.GetStationName(line.StationCode),
                "TIMEDIRNAME=" + GetDirectionName(Database, {line.StationCode, line.LineCode, Request.Get("D")}),
                "TIMEWEEKDAY=" + days.join(',')};
    }

    // Empty for a company that the tables do not know.
    QString CompanyKind() const {
        for (const TBusCompany& company : ListBusCompanies(Database))
            if (company.Code == Request.Get("com"))
                return company.Kind;
        return {};
    }

    QStringList BusExtras() const {
        QStringList items;
        CopyGiven(items, {"FC"});
        items << "BUSNAMEFROM=" + Display.BusNameFrom << "BUSNAMETO=" + Display.BusNameTo
              << "BUSSECNAME=" + Display.BusSectionName;
        const QString function = Request.Get("FC");
        if (function == kRouteBusFunction || function == kDestinationBusFunction)
            AddGiven(items, "BUSUIID", CompanyKind());
        if (function == kDestinationBusFunction) {
            // The section's train number goes out as "no" and is kept under the name of the reply's field.
            AddGiven(items, "tm_no", Request.Get("no"));
            CopyGiven(items, {"bus2", "rut2"});
        }
        if (function == kAirportBusFunction) {
            AddGiven(items, "BUSUIID", kBusKindAirport);
            CopyGiven(items, {"kuko", "way"});
        }
        return items;
    }

    QStringList AirExtras() const {
        QStringList items;
        AddGiven(items, "fromAirName", Display.Air.FromAirName);
        AddGiven(items, "toAirName", Display.Air.ToAirName);
        AddGiven(items, "AN", Display.Air.AN);
        AddGiven(items, "Time", Display.Air.Time);
        return items;
    }

    QStringList Extras() const {
        switch (Kind) {
        case THistoryKind::Route:
        case THistoryKind::LastTrain:
            return RouteExtras();
        case THistoryKind::StationTimetable:
            return TimetableExtras();
        case THistoryKind::Bus:
            return BusExtras();
        case THistoryKind::Air:
            return AirExtras();
        case THistoryKind::Other:
            break;
        }
        return {};
    }
};

} // namespace

THistoryKind HistoryKindOf(const QString& api) {
    // In the order of the kinds' values.
    const QStringList names = {"Norikae", "Shuden", "TimeTableAll", "bus", "AirPortTimeTable"};
    return static_cast<THistoryKind>(names.indexOf(api));
}

TSearchHistoryRows MakeSearchHistoryRows(const TDatabase& database, const TStationLists& stations,
                                         const THashString& parameters, const TTrainDoc& document,
                                         const THistoryDisplay& display) {
    const TRecordBuilder record{database, stations, parameters, document, display};
    TSearchHistoryRows rows{record.MainRow(), record.Key()};
    rows.Extra.push_back(JoinQuotedFields(record.Extras()));
    return rows;
}

TWriteResult WriteSearchHistoryRows(const TDatabase& database, const TSearchHistoryRows& rows,
                                    const std::function<void(TConnection&)>& before) {
    try {
        database.Transaction({kHistoryTable, kHistoryExtraTable}, [&](TConnection& connection) {
            if (before)
                before(connection);
            connection.RunSql("INSERT INTO L9000002 VALUES (" + SqlPlaceholders(std::ssize(rows.Main)) + ")",
                              rows.Main);
            connection.RunSql("INSERT INTO L9000003 VALUES (?, ?, ?, ?)", rows.Extra);
        });
        return {};
    } catch (const TDatabaseError& error) {
        // What the disk did not name is still a failure of the history's file.
        return error.Failure().value_or(TWriteFailure{database.TablePath(kHistoryTable), error.SystemError()});
    }
}

bool InsertSearchHistory(const TDatabase& database, const TStationLists& stations, const THashString& parameters,
                         const TTrainDoc& document, const THistoryDisplay& display,
                         const std::function<void(TConnection&)>& before) {
    try {
        return WriteSearchHistoryRows(database,
                                      MakeSearchHistoryRows(database, stations, parameters, document, display), before);
    } catch (const TError&) {
        return false;
    }
}

} // namespace norvel
