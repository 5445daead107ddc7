#include "server/history/HistoryRestore.h"
#include "support/stations/StationFixture.h"

#include <gmock/gmock.h>

namespace norvel {
namespace {

/// A record of the kind with the given columns and extra parameters.
THistoryRecord Record(THistoryKind kind, std::map<int, QString> columns, const QString& extra = {}) {
    THistoryRecord record;
    record.Kind = kind;
    record.Key = {"20260301", "080000"};
    columns[3] = QString::number(static_cast<int>(kind));
    for (int number = 1; number <= 38; ++number)
        record.Columns << columns[number];
    record.Extra = extra;
    return record;
}

TEST(HistoryRestore, RouteSearchesComeBackAsTheyWereSent) {
    const THistoryRecord landmark = Record(THistoryKind::Route,
                                           {{5, "800000007"},
                                            {6, "1002"},
                                            {8, "1003"},
                                            {10, "1004"},
                                            {11, "1"},
                                            {12, "20260301"},
                                            {13, "0905"},
                                            {14, "1"},
                                            {15, "2"},
                                            {17, "JAL"},
                                            {28, "2"},
                                            {25, "3"},
                                            {26, "5"},
                                            {27, "6"}},
                                           R"("BN=本社","VN1=0001","VNN1=%96%7B;800000007,1,2","VNK1=徒歩:0","TU=3")");
    const TRouteRestore window = RestoreRoute(landmark, TRestoreVariant::Window);
    EXPECT_EQ(window.Params.Get("SF"), "10900");
    EXPECT_EQ(window.Params.Get("VNN1"), "%96%7B;800000007,1,2");
    EXPECT_EQ(window.Board.Code, "800000007");
    EXPECT_EQ(window.Board.FallbackName, "本社");
    EXPECT_EQ(window.ViaCodes, (std::array<QString, 4>{"1003", "1004", "", ""}));
    EXPECT_EQ(window.Time, QTime(9, 5));
    EXPECT_TRUE(window.Arrival);
    EXPECT_EQ(window.Priority, 2);
    EXPECT_FALSE(window.Express);
    EXPECT_EQ(window.Params.Get("NM"), "5");
    EXPECT_FALSE(window.Params.ContainsKey("DC"));
    EXPECT_EQ(window.Params.Get("TP"), "3");

    const TRouteRestore navigator = RestoreRoute(landmark, TRestoreVariant::Navigator);
    EXPECT_EQ(navigator.ViaCodes, (std::array<QString, 4>{"", "1003", "", "1004"}));
    EXPECT_EQ(navigator.Params.Get("DC"), "1");
    EXPECT_EQ(navigator.Params.Get("TP"), "0");

    // A last-train search has no time of its own, except for the navigators' request.
    const THistoryRecord last = Record(THistoryKind::LastTrain, {{5, "1001"}, {6, "1002"}, {13, "2300"}, {14, "0"}});
    const TRouteRestore lastWindow = RestoreRoute(last, TRestoreVariant::Window);
    EXPECT_EQ(lastWindow.Params.Get("api"), "Shuden");
    EXPECT_TRUE(lastWindow.LastTrain);
    EXPECT_FALSE(lastWindow.Time.isValid());
    EXPECT_FALSE(lastWindow.Params.ContainsKey("TM"));
    EXPECT_EQ(RestoreRoute(last, TRestoreVariant::Navigator).Params.Get("TM"), "2300");
}

TEST(HistoryRestore, TimetablesOfEveryKindKeepWhatTheirPagesNeed) {
    const TStationFixture fixture;
    const THistoryRecord station = Record(
        THistoryKind::StationTimetable, {{5, "149-0"}, {19, "2"}, {20, "1"}},
        R"("TIMESTNAME=東京","TIMESTCODE=1001","TIMELINENAME=山手線","TIMELINECODE=1001001","TIMEDIRNAME=品川方面")");
    const TTimetableRestore timetable = RestoreTimetable(station, TRestoreVariant::Navigator, fixture.Database(), 0);
    EXPECT_EQ(timetable.LineStationCode, "149-0");
    EXPECT_EQ(timetable.DirectionCode, "2");
    EXPECT_EQ(timetable.DayKind, 1);
    EXPECT_EQ(timetable.DirectionName, "品川方面");

    // The airport bus keeps the airport under the key that it was stored with.
    const THistoryRecord airportBus =
        Record(THistoryKind::Bus, {{30, "99"}, {31, "5"}, {34, "4"}},
               R"("FC=30","BUSNAMEFROM=駅前","BUSNAMETO=空港","BUSSECNAME=","BUSUIID=99","kuko=HND","way=1")");
    const TBusRestore bus = RestoreBus(airportBus, TRestoreVariant::Navigator, fixture.Database(), 0);
    EXPECT_EQ(bus.Mode, TBusMode::AirportBus);
    EXPECT_EQ(bus.Airport, "HND");
    EXPECT_EQ(bus.Way, "1");
    EXPECT_EQ(bus.DayKind, 2);

    const THistoryRecord flight = Record(THistoryKind::Air, {{5, "HND"}, {6, "ITM"}, {12, "20260301"}, {13, "0930"}},
                                         R"("fromAirName=羽田","toAirName=伊丹","AN=1","Time=0930")");
    const TAirRestore air = RestoreAir(flight, TRestoreVariant::Navigator);
    EXPECT_EQ(air.HourIndex, 3);
    EXPECT_EQ(air.Params.Get("api"), "AirPortTimeTable");
    EXPECT_EQ(air.Params.Get("ST"), "ITM");
    EXPECT_EQ(air.Params.Get("AN"), "1");
    EXPECT_TRUE(RestoreAir(flight, TRestoreVariant::Window).Params.Get("api").isEmpty());
    EXPECT_FALSE(RestoreFromHistory(Record(THistoryKind::Other, {}), TRestoreVariant::Window, fixture.Database(), 0));
}

} // namespace
} // namespace norvel
