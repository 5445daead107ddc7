#include "localserver/SampleClient.h"

namespace norvel {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

class RouteSearch : public TSampleClient {
protected:
    THashString Query(const QString& from, const QString& to, const THashString& more = {}) const {
        return With(
            {{"api", "Norikae"}, {"SF", Code(from)}, {"ST", Code(to)}, {"DT", "20250611"}, {"TM", "0900"}, {"PN", "3"}},
            more);
    }

    TRoute Best(const THashString& params) { return Search(params).RouteList->First(); }

    static QString Span(const TRoute& route) {
        return Clock(*route.LineList->First().StationFrom) + '-' + Clock(*route.LineList->Last().StationTo);
    }

    static QStringList Lines(const TRoute& route) {
        QStringList names;
        for (const TLine& leg : *route.LineList)
            names += leg.LineName;
        return names;
    }
};

TEST_F(RouteSearch, TellsAllThatTheRoutePaneNeeds) {
    const TTrainDoc result = Search(Query("東京", "横浜"));
    EXPECT_EQ(result.Condition->StationTo->StationName, "横浜");
    ASSERT_EQ(result.RouteList->GetCount(), 3);
    const TRoute& route = result.RouteList->First();
    EXPECT_EQ(Span(route), "9:05-9:30");
    EXPECT_THAT(
        (QStringList{route.Time->Hour, route.Time->Minute, route.Fare, route.ExceptCommuterFare, route.Distance}),
        ElementsAre("0", "25", "490", "490", "27.8"));
    EXPECT_EQ(route.FindCommuterFareList("business")->First().Fare, "14700");
    const TLine& leg = route.LineList->First();
    EXPECT_THAT((QStringList{leg.LineName, leg.RailKind, leg.BasicFare, leg.SectionPalette}),
                ElementsAre("東海道線", "JR", "490", "1005"));
    EXPECT_EQ(leg.ExtTimetableLink.Key.size(), 8);
    EXPECT_THAT(leg.TransferPositionInfo->First().NumberOfCarWithNumber, ElementsAre("7", "11"));
    EXPECT_FALSE(leg.LineTransitInfoList);

    const TTimetableLinkInfo& link = *leg.StationFrom->TimetableLinkInfo;
    const TTrainDoc timetable = Search(
        {{"api", "TimeTable"}, {"SF", link.Code}, {"D", link.Directions.First().Code}, {"DW", "0"}, {"TM", "0900"}});
    EXPECT_EQ(Clock(*timetable.Timetable->TimetableDataList->First().StationTo), "9:05");
}

TEST_F(RouteSearch, SearchesByArrivalAndForTheLastTrain) {
    EXPECT_EQ(Span(Best(Query("東京", "横浜", {{"SR", "1"}, {"TM", "0931"}}))), "9:05-9:30");

    const TRoute last = Best(Query("東京", "八王子", {{"api", "Shuden"}}));
    EXPECT_EQ(Span(last), "0:15-1:08");
    EXPECT_EQ(last.LineList->First().StationFrom->Date->Day, "12");
    // The same train, asked for on the calendar day on which it leaves, still belongs to Friday's timetable.
    const TRoute night = Best(Query("東京", "八王子", {{"DT", "20250614"}, {"TM", "0010"}}));
    EXPECT_EQ(Span(night), "0:15-1:08");
    EXPECT_EQ(night.LineList->First().StationFrom->TimetableLinkInfo->Date->WeekPattern, "平日");
}

TEST_F(RouteSearch, KeepsThePassengerOnThroughTrainsAndRoundTheLoop) {
    const TRoute through = Best(Query("渋谷", "みなとみらい", {{"TR", "1"}}));
    EXPECT_THAT(Lines(through), ElementsAre("東急東横線", "みなとみらい線"));
    EXPECT_EQ(through.GetTransferCount(), 0);
    EXPECT_NE(through.LineList->First().FareGroupId, through.LineList->Last().FareGroupId);
    const TLineTransitInfoList& stops = *through.LineList->First().LineTransitInfoList;
    EXPECT_THAT(
        (QStringList{stops[0].Station->StationName, stops[0].Type, stops[1].Station->StationName, stops[1].Type}),
        ElementsAre("代官山", "skip", "中目黒", "stop"));

    EXPECT_THAT(Lines(Best(Query("品川", "渋谷"))), ElementsAre("山手線"));
}

TEST_F(RouteSearch, HonoursPrioritiesViasAndMargins) {
    // The 9:06 湘南新宿ライン meets the through train of 東急東横線 and みなとみらい線 at 渋谷 as well as at 横浜:
    // changing at 渋谷 costs 690 instead of 860, and leaves the 9:05 by 山手線 at the same fare nothing to add.
    for (const char* priority : {"0", "1"}) {
        const TTrainDoc result = Search(Query("池袋", "みなとみらい", {{"RP", priority}}));
        EXPECT_EQ(result.RouteList->First().Fare, "690");
        EXPECT_EQ(Span(result.RouteList->First()), "9:06-9:55");
        EXPECT_THAT(Lines(result.RouteList->First()), ElementsAre("湘南新宿ライン", "東急東横線", "みなとみらい線"));
    }

    const THashString via = Query("東京", "新宿", {{"SV1", Code("上野")}, {"RP", "2"}});
    EXPECT_EQ(Best(via).GetTransferCount(), 0);
    EXPECT_EQ(Best(With(via, {{"CV", "1"}})).LineList->First().StationTo->StationName, "上野");
    EXPECT_EQ(Search(via).Condition->StationViaList->First().StationName, "上野");

    const auto change = [&](const char* margin) {
        return Best(Query("吉祥寺", "渋谷", {{"TP", margin}, {"SV1", Code("新宿")}, {"CV", "1"}}))
            .LineList->Last()
            .ChangeTimeList->FindByType("default")
            ->ToMinutes();
    };
    EXPECT_THAT((std::vector{change("2"), change("0"), change("1"), change("4")}), ElementsAre(4, 5, 7, 10));

    const TRoute advice =
        Search(Query("大宮", "羽田空港", {{"RP", "2"}, {"SG", "0000000011110000"}})).RouteList->Last();
    EXPECT_EQ(advice.SuggestInfo->Guide->CommentShort, "料金が安い");
}

TEST_F(RouteSearch, ChargesForExpressesAndAvoidsWhatItIsTold) {
    const THashString osaka = Query("東京", "新大阪");
    const TRoute reserved = Best(With(osaka, {{"DC", "1"}}));
    const TLine& leg = reserved.LineList->First();
    EXPECT_EQ(leg.RailKindNote, "新幹線");
    EXPECT_EQ(leg.ChargeInfoList->FindFirst(&TChargeInfo::Default, "true")->ChargeType, "指定席");
    EXPECT_EQ(reserved.Fare.toInt(), 8910 + 5810);
    EXPECT_EQ(Best(With(osaka, {{"EP", "0"}})).Fare.toInt(), 8910 + 4960);
    EXPECT_EQ(Best(Query("東京", "新横浜", {{"EP", "1"}})).LineList->First().RailKindNote, "新幹線");
    EXPECT_NE(Best(Query("東京", "新横浜", {{"EP", "0"}})).LineList->First().RailKindNote, "新幹線");

    for (const THashString& without : {THashString{{"TU", "00020000"}}, THashString{{"BL", "0000000003F9"}}})
        EXPECT_THAT(Lines(Best(With(osaka, without))), Contains("そらいろ航空105便"));
    EXPECT_THAT(Lines(Best(Query("羽田空港", "新千歳空港", {{"AIR", "3"}}))), ElementsAre("きたかぜ航空13便"));
}

TEST_F(RouteSearch, SaysWhyThereIsNoRoute) {
    const std::pair<THashString, const char*> cases[] = {
        {{{"SF", ""}}, "1"},
        {{{"ST", "7"}}, "2"},
        {{{"ST", "10901"}}, "2"},
        {{{"DT", "20990101"}}, "3"},
        {{{"SV2", "7"}}, "7"},
        {{{"SV1", Code("札幌")}, {"AIR", "1"}}, "7"},
        {{{"ST", Code("札幌")}, {"TU", "00220000"}}, "200"},
        {{{"ST", "149"}}, "200"},
    };
    for (const auto& [change, status] : cases)
        EXPECT_EQ(Search(Query("東京", "横浜", change)).Status, status) << change.ToQueryString().toStdString();
}

TEST_F(RouteSearch, LeavesOutWhatACommuterPassCovers) {
    const QString pass =
        Best(Query("品川", "川崎", {{"TM", "0910"}})).FindCommuterFareList("business")->CommuterRegistKey;
    const TRoute route = Best(Query("東京", "横浜", {{"CS", pass}}));
    EXPECT_EQ(route.Fare, "490");
    EXPECT_EQ(route.ExceptCommuterFare.toInt(), 180 + 180);
    const TCommuterSectionInfo& section = *route.LineList->First().CommuterSectionInfo;
    EXPECT_THAT((QStringList{section[0].StationName, section[1].StationName}), ElementsAre("品川", "川崎"));
    EXPECT_EQ(Best(Query("川崎", "品川", {{"CS", pass}})).ExceptCommuterFare, "0");
}

TEST_F(RouteSearch, ChoosesTheBestStationOfAPlace) {
    // 桜木町 is 40 minutes away on foot, 関内 2 by taxi. The name ends in a byte that looks like a backslash.
    const TRoute route = Best(Query("東京", "",
                                    {{"ST", "10901"},
                                     {"VN2", "000000000002088A0028ffff09930002ffff"},
                                     {"VNN2", "%91%E3%95\\;800000001,12762606,50268353"},
                                     {"VNK2", "徒歩:0;タクシー:700"}}));
    const TLine& leg = route.LineList->Last();
    EXPECT_THAT((QStringList{leg.StationFrom->StationName, leg.LineName, leg.RailKind, leg.BasicFare,
                             leg.StationTo->Code, leg.StationTo->StationName, leg.StationTo->VirtualNodeNotes}),
                ElementsAre("関内", "タクシー", "移動", "700", "10901", "代表", "800000001,12762606,50268353"));
    EXPECT_EQ(route.Fare.toInt(), 660 + 700);
}

TEST_F(RouteSearch, AttachesServiceReportsAndGoesRoundThem) {
    const THashString query = Query("新橋", "渋谷");
    const TTrainDoc result = Search(query);
    const TLine& leg = result.RouteList->First().LineList->First();
    const TTrafficInfoDetail& report = result.TrafficInfoNotice->First().First();
    EXPECT_THAT(*leg.TrafficInfo, ElementsAre(report.Id));
    EXPECT_EQ(report.InfoDetailList->First().DateTime, "202506100905");
    EXPECT_TRUE(leg.BlockLineCodeList->First().FieldFlag);

    // The detour still carries the parameters of an earlier follow-up.
    const TTrainDoc detour = Search(With(
        query,
        {{"FM", "1"}, {"FT", result.RouteList->First().PreviousNextTrainKey}, {"TU", ""}, {"BL", "0000000003F1"}}));
    ASSERT_EQ(detour.RouteList->GetCount(), 3);
    for (const TRoute& route : *detour.RouteList)
        EXPECT_THAT(Lines(route), Not(Contains("東京メトロ銀座線")));
}

// The conditions of these two searches, another day and a line to avoid that the network lacks, share a CRC-16:
// a key of the one is still a left-over for the other, which gets a fresh search of its own.
TEST_F(RouteSearch, TakesNoKeyOfAnotherSearch) {
    const THashString first = Query("東京", "横浜", {{"TU", "00000000"}, {"BL", ""}});
    const THashString other = With(first, {{"DT", "20250602"}, {"BL", "00000000BC66"}});
    const QString key = Best(first).PreviousNextTrainKey;
    EXPECT_EQ(Search(With(first, {{"FT", key}, {"FM", "1"}})).RouteList->GetCount(), 1);
    const TTrainDoc fresh = Search(With(other, {{"FT", key}, {"FM", "1"}}));
    EXPECT_EQ(fresh.RouteList->GetCount(), 3);
    EXPECT_EQ(fresh.RouteList->First().LineList->First().StationFrom->Date->Day, "2");
    // A key of the short fingerprint that keys had before.
    EXPECT_EQ(Search(With(first, {{"FT", key.mid(8)}, {"FM", "1"}})).RouteList->GetCount(), 3);
}

TEST_F(RouteSearch, StepsToNeighbouringTrainsAndChangesTransferTimes) {
    const THashString query = Query("吉祥寺", "渋谷", {{"TM", "1200"}, {"SV1", Code("新宿")}, {"CV", "1"}});
    const auto followUp = [&](const TRoute& route, const THashString& more) {
        const TTrainDoc result = Search(With(With(query, {{"FT", route.PreviousNextTrainKey}, {"FM", "0"}}), more));
        EXPECT_EQ(result.RouteList->GetCount(), 1);
        return result.RouteList->First();
    };
    const TRoute first = Best(query);
    const auto leaves = [](const TRoute& route) { return route.LineList->First().StationFrom->Time->ToMinutes(); };
    const auto arrives = [](const TRoute& route) { return route.LineList->Last().StationTo->Time->ToMinutes(); };
    const TRoute next = followUp(first, {{"FM", "1"}, {"SI", "left over"}});
    EXPECT_GT(leaves(next), leaves(first));
    EXPECT_EQ(Span(followUp(next, {{"FM", "2"}})), Span(first));
    EXPECT_GT(arrives(followUp(first, {{"FM", "3"}})), arrives(first));
    EXPECT_LT(arrives(followUp(first, {{"FM", "4"}})), arrives(first));
    EXPECT_EQ(Span(followUp(first, {{"TR", "1"}})), Span(first));

    // Thirty minutes at 新宿; they last until they are taken back.
    const TRoute slow = followUp(first, {{"NM", "1"}, {"NT", "000003F9101E"}});
    EXPECT_EQ(leaves(slow), leaves(first));
    EXPECT_GE(
        slow.LineList->Last().StationFrom->Time->ToMinutes() - slow.LineList->First().StationTo->Time->ToMinutes(), 30);
    EXPECT_EQ(
        Require(followUp(slow, {{"FM", "1"}}).LineList->Last().ChangeTimeList->FindByType("specific")).ToMinutes(), 30);
    EXPECT_EQ(Span(followUp(slow, {{"NM", "1"}, {"NT", "000003F90000"}})), Span(first));
}

TEST_F(RouteSearch, ListsTheTrainsOfALegAndTakesAChosenOne) {
    const THashString query = Query("渋谷", "みなとみらい");
    const TRoute route = Best(query);
    const auto page = [&](const QString& offset) {
        const QString key = "00000000" + route.LineList->First().ExtTimetableLink.Key + offset + "000A000A";
        return *Search(With(query, {{"api", "ExtTimeTable"}, {"FT", route.PreviousNextTrainKey}, {"TX", key}}))
                    .LineTimetable;
    };
    const TLineTimetable list = page("0000");
    const TTimetableTrainDataList& trains = *list.TimetableTrainDataList;
    ASSERT_EQ(trains.GetCount(), 21);
    EXPECT_EQ(trains[10].Selected, "true");
    EXPECT_EQ(trains[10].FindStationInfo("2")->Type, "skip");
    EXPECT_EQ(trains[11].FindStationInfo("2")->Type, "stop");
    EXPECT_EQ(list.TimetableLineInfoList->First().StationInfoList->Last().GroupId,
              list.TimetableLineInfoList->Last().StationInfoList->First().GroupId);

    const TLineTimetable earlier = page("FFF6");
    EXPECT_EQ(earlier.TimetableTrainDataList->Last().Selected, "true");
    EXPECT_EQ(earlier.LineTimetableInfo->GetTrainRemainNumber("before"),
              list.LineTimetableInfo->GetTrainRemainNumber("before") - 10);

    const TRoute chosen = Best(
        With(query,
             {{"FM", "0"}, {"FT", list.LineTimetableInfo->PreviousNextTrainKey}, {"SI", trains[11].TimetableKey.Key}}));
    EXPECT_EQ(chosen.LineList->First().StationFrom->Time->ToMinutes(),
              trains[11].FindStationInfo("1")->FindArrivalDepartureTime("departure")->Time->ToMinutes());
}

} // namespace
} // namespace norvel
