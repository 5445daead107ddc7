#include "foundation/model/RouteRoutines.h"
#include "platform/Error.h"
#include "support/Testing.h"

namespace norvel {
namespace {

TLine Leg(const QString& name, const QString& railKind, const QString& fareGroup, const QString& basicFare) {
    TLine leg;
    leg.LineName = name;
    leg.RailKind = railKind;
    leg.FareGroupId = fareGroup;
    leg.BasicFare = basicFare;
    return leg;
}

QString RideTime(const TTime& departure, const TTime& arrival) {
    TLine leg;
    leg.StationFrom.Ensure().Time = departure;
    leg.StationTo.Ensure().Time = arrival;
    const TTime ride = leg.CalcRideTime();
    return ride.Hour + ':' + ride.Minute;
}

} // namespace

TEST(RouteRoutines, EachFareGroupShowsItsFareOnItsFirstRide) {
    const TLineList legs{{Leg("徒歩", "徒歩", "1", ""), Leg("A", "JR", "1", ""), Leg("B", "JR", "1", "290"),
                          Leg("C", "私鉄", "2", "160"), Leg("徒歩", "移動", "3", "710")}};
    QStringList fares;
    QString lastGroup;
    for (int index = 0; index < legs.GetCount(); ++index)
        fares << GetGroupBasicFare(legs[index], legs, index, lastGroup);
    EXPECT_EQ(fares, QStringList({"", "290", "", "160", "710"}));
}

TEST(RouteRoutines, RideTimeCrossesMidnightAndRejectsBadTimes) {
    EXPECT_EQ(RideTime({"", "23", "50"}, {"", "0", "10"}), "0:20");
    EXPECT_EQ(RideTime({"", "24", "50"}, {"", "25", "55"}), "1:05");
    EXPECT_EQ(RideTime({"", "9", "00"}, {"", "9", "00"}), "0:00");
    EXPECT_THROW(RideTime({"", "9", ""}, {"", "9", "00"}), TError);
    EXPECT_THROW(TLine().CalcRideTime(), TError);
    EXPECT_THROW(TRoute().GetTransferCount(), TError);
}

TEST(RouteRoutines, DerivedNumbersAndKeys) {
    const std::pair<TTime, int> steps[] = {
        {{"", "0", "01"}, 0}, {{"", "0", "04"}, 3}, {{"", "0", "09"}, 5}, {{"", "1", "09"}, 0}, {{"", "0", "x"}, 0}};
    for (const auto& [time, count] : steps)
        EXPECT_EQ(GetDurationStepCount(&time), count) << time.Minute.toStdString();

    EXPECT_EQ(BuildTimetableLinkKey("00A1", 0xFFFF, 3, 10, 10), "0000000000A10002000A000A");
    EXPECT_EQ(BuildTimetableLinkKey("", 0, 0, 10, 10), "");
    EXPECT_FALSE(CanShowMapForSelection("10900", "NRV"));
    EXPECT_TRUE(CanShowMapForSelection("10901", "MFN"));
    EXPECT_TRUE(CanShowMapForSelection("2186", ""));
}

} // namespace norvel
