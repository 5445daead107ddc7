#include "server/history/HistoryRestore.h"

#include "foundation/calendar/Dates.h"
#include "foundation/places/Codes.h"
#include "stations/queries/StationQueries.h"

namespace norvel {
namespace {

using enum TRestoreVariant;

// The columns of a record, by the request parameter that they hold.
enum TColumn {
    kSF = 5,
    kST = 6,
    kSV1 = 7,
    kCV = 11,
    kDT = 12,
    kTM = 13,
    kSR = 14,
    kRP = 15,
    kEP = 16,
    kAIR = 17,
    kD = 19,
    kDW = 20,
    kPN = 21,
    kCS = 23,
    kTP = 25,
    kNM = 26,
    kNT = 27,
    kDC = 28,
    kCompany = 30,
    kStop = 31,
    kRoute = 32,
    kDestination = 33,
    kWeek = 34,
    kFT = 36,
    kFM = 37,
    kDirectionNumber = 38,
};

/// The hour choice of the air page starts at 6:00.
constexpr int kFirstAirHour = 6;

std::optional<int> Index(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

void PutGiven(THashString& params, const QString& key, const QString& value) {
    if (!value.isEmpty())
        params.Put(key, value);
}

int DayKindOf(const QString& text, const QString& saturday, const QString& holiday) {
    return text == saturday ? 1 : text == holiday ? 2 : 0;
}

void PutRouteValues(const THistoryRecord& record, TRestoreVariant variant, TRouteRestore& restore) {
    THashString& params = restore.Params;
    const bool window = variant == Window;
    const QString dc = record.Column(kDC);
    if (!window || dc == "0" || dc == "1")
        params.Put("DC", window || dc == "0" ? dc : "1");
    const QString tp = record.Column(kTP);
    params.Put("TP", window || tp == "1" || tp == "2" || tp == "4" ? tp : "0");
    params.Put("PN", record.Column(kPN));
    PutGiven(params, "CS", record.Column(kCS));
    for (const auto& [key, value] : {std::pair{"CP", "1"}, {"NF", "0"}, {"BS", "1"}, {"TR", "0"}})
        params.Put(key, value);

    // The remembered values of follow-up searches.
    const QString si = record.ExtraValue("SI");
    const QString ft = record.Column(kFT), fm = record.Column(kFM);
    const QString nm = record.Column(kNM), nt = record.Column(kNT);
    if (!si.isEmpty() || (!fm.isEmpty() && !ft.isEmpty())) {
        params.Put("FM", fm);
        params.Put("FT", ft);
    }
    if (!si.isEmpty() || (!nm.isEmpty() && !nt.isEmpty())) {
        params.Put("NM", nm);
        params.Put("NT", nt);
    }
    PutGiven(params, "SI", si);
    const auto copyExtras = [&](std::initializer_list<const char*> keys) {
        for (const char* key : keys)
            PutGiven(params, key, record.ExtraValue(key));
    };
    if (params.Get("SF") == kStartPlaceCode)
        copyExtras({"VN1", "VNN1", "VNK1"});
    if (params.Get("ST") == kGoalPlaceCode)
        copyExtras({"VN2", "VNN2", "VNK2"});
    copyExtras({"TU", "BL", "SG"});
}

} // namespace

TRouteRestore RestoreRoute(const THistoryRecord& record, TRestoreVariant variant) {
    TRouteRestore restore;
    THashString& params = restore.Params;
    const bool window = variant == Window;
    restore.LastTrain = record.Kind == THistoryKind::LastTrain;
    const bool departure = !restore.LastTrain;
    params.Put("api", restore.LastTrain ? "Shuden" : "Norikae");

    restore.Board = {record.Column(kSF), record.ExtraValue("BN")};
    restore.Leave = {record.Column(kST), record.ExtraValue("LN")};
    params.Put("SF", IsLandmarkCode(restore.Board.Code) ? kStartPlaceCode : restore.Board.Code);
    params.Put("ST", IsLandmarkCode(restore.Leave.Code) ? kGoalPlaceCode : restore.Leave.Code);

    int nextVia = 0;
    for (int number = 0; number < 4; ++number) {
        const QString code = record.Column(kSV1 + number);
        if (!code.isEmpty())
            params.Put("SV" + QString::number(number + 1), code);
        // The window closes the gaps between the vias; the navigators keep each via in its place.
        if (!window)
            restore.ViaCodes[static_cast<size_t>(number)] = code;
        else if (!code.isEmpty())
            restore.ViaCodes[static_cast<size_t>(nextVia++)] = code;
    }

    restore.AbsoluteTransfer = record.Column(kCV) == "1";
    params.Put("CV", restore.AbsoluteTransfer ? "1" : "0");
    const QString date = record.Column(kDT);
    if (window || !date.isEmpty()) {
        params.Put("DT", date);
        restore.Date = ParseDate(date);
    }
    const QString time = record.Column(kTM);
    if (departure || !window)
        params.Put("TM", time);
    if (departure)
        restore.Time = ParseTime(time.left(4) + "00");
    const QString sr = record.Column(kSR);
    restore.Arrival = departure && sr != "0";
    if (departure || !window)
        params.Put("SR", sr == "0" ? "0" : "1");
    if (departure || !window) {
        restore.Priority = Index(record.Column(kRP));
        PutGiven(params, "RP", record.Column(kRP));
    }
    restore.Express = Index(record.Column(kEP));
    PutGiven(params, "EP", record.Column(kEP));
    restore.Air = record.Column(kAIR);
    params.Put("AIR", restore.Air.isEmpty() ? "0" : restore.Air);
    PutRouteValues(record, variant, restore);
    return restore;
}

TTimetableRestore RestoreTimetable(const THistoryRecord& record, TRestoreVariant variant, const TDatabase& database,
                                   int todayKind) {
    TTimetableRestore restore;
    restore.LineStationCode = record.Column(kSF);
    restore.DirectionCode = record.Column(kD);
    restore.StationCode = record.ExtraValue("TIMESTCODE");
    restore.StationName = record.ExtraValue("TIMESTNAME");
    restore.LineCode = record.ExtraValue("TIMELINECODE");
    restore.LineName = record.ExtraValue("TIMELINENAME");
    restore.DirectionName = record.ExtraValue("TIMEDIRNAME");
    if (variant == Window) {
        const TSavedTimetable saved{record.Key, record.Column(4), restore.LineStationCode, restore.DirectionCode};
        restore.DayKind = ChooseTimetableDayKind(database, saved, todayKind);
    } else {
        restore.DayKind = DayKindOf(record.Column(kDW), "1", "2");
    }
    return restore;
}

TBusRestore RestoreBus(const THistoryRecord& record, TRestoreVariant variant, const TDatabase& database,
                       int todayKind) {
    TBusRestore restore;
    restore.Function = record.ExtraValue("FC");
    restore.UiKind = record.ExtraValue("BUSUIID");
    restore.Mode = restore.UiKind == "1"    ? TBusMode::StopToStop
                   : restore.UiKind == "99" ? TBusMode::AirportBus
                                            : TBusMode::RouteTimetable;
    if (variant == Window && restore.Function.isEmpty())
        restore.Mode = TBusMode::RouteTimetable;
    restore.CompanyCode = record.Column(kCompany);
    restore.StopCode = record.Column(kStop);
    restore.RouteCode = record.Column(kRoute);
    restore.DestinationCode = record.Column(kDestination);
    restore.Week = record.Column(kWeek);
    restore.DirectionNumber = record.Column(kDirectionNumber);
    restore.NameFrom = record.ExtraValue("BUSNAMEFROM");
    restore.NameTo = record.ExtraValue("BUSNAMETO");
    restore.SectionName = record.ExtraValue("BUSSECNAME");
    restore.TrainNumber = record.ExtraValue("tm_no");
    restore.SecondStop = record.ExtraValue("bus2");
    restore.SecondRoute = record.ExtraValue("rut2");
    // The airport is stored as `kuko`, the key under which the bus search sends it.
    restore.Airport = record.ExtraValue("kuko");
    restore.Way = record.ExtraValue("way");
    if (variant == Window) {
        const TSavedBusTimetable saved{restore.CompanyCode.toInt(), restore.StopCode.toInt(), restore.RouteCode.toInt(),
                                       restore.DestinationCode.toInt()};
        restore.DayKind = ChooseBusDayKind(database, saved, todayKind);
    } else {
        restore.DayKind = DayKindOf(restore.Week, "2", "4");
    }
    return restore;
}

TAirRestore RestoreAir(const THistoryRecord& record, TRestoreVariant variant) {
    TAirRestore restore;
    restore.FromCode = record.Column(kSF);
    restore.ToCode = record.Column(kST);
    restore.FromName = record.ExtraValue("fromAirName");
    restore.ToName = record.ExtraValue("toAirName");
    restore.AN = record.ExtraValue("AN");
    restore.Date = ParseDate(record.Column(kDT));
    restore.Time = record.Column(kTM);
    restore.HourIndex = Index(restore.Time.left(2)).value_or(kFirstAirHour) - kFirstAirHour;
    if (variant == Navigator) {
        restore.Params = THashString{{"api", "AirPortTimeTable"},
                                     {"SF", restore.FromCode},
                                     {"ST", restore.ToCode},
                                     {"DT", record.Column(kDT)},
                                     {"TM", "-1"},
                                     {"SR", "0"},
                                     {"AIR", "-1"}};
    }
    PutGiven(restore.Params, "AN", restore.AN);
    return restore;
}

std::optional<THistoryRestore> RestoreFromHistory(const THistoryRecord& record, TRestoreVariant variant,
                                                  const TDatabase& database, int todayKind) {
    switch (record.Kind) {
    case THistoryKind::Route:
    case THistoryKind::LastTrain:
        return RestoreRoute(record, variant);
    case THistoryKind::StationTimetable:
        return RestoreTimetable(record, variant, database, todayKind);
    case THistoryKind::Bus:
        return RestoreBus(record, variant, database, todayKind);
    case THistoryKind::Air:
        return RestoreAir(record, variant);
    case THistoryKind::Other:
        break;
    }
    return std::nullopt;
}

} // namespace norvel
