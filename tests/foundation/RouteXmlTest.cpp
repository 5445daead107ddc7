#include "foundation/model/RouteRoutines.h"
#include "foundation/reply/XMLParser.h"
#include "platform/Error.h"
#include "support/Testing.h"
#include "support/replies/SavedReplies.h"

namespace norvel {
namespace {

template <class... TTexts>
QString Joined(const TTexts&... texts) {
    return QStringList{texts...}.join('|');
}

QString Clock(const TTime& time) {
    return time.Hour + ':' + time.Minute;
}

std::unique_ptr<TTrainDoc> ParseBody(const QString& body) {
    return TXMLParser::ParseRouteXml({"/HEAD", "/EOH", "<?xml version=\"1.0\"?>" + body}, "norikae");
}

} // namespace

TEST(RouteXml, ReadsConditionAndRoutes) {
    const TTrainDoc document = SavedResult("route");
    const TCondition& condition = *document.Condition;
    EXPECT_EQ(Joined(document.Status, condition.StationFrom->StationName, condition.StationTo->Code,
                     condition.Date->Day, Clock(*condition.Time), condition.StationViaList->First().StationName,
                     condition.PriorityOption->First().Name),
              "0|桜木町|4100|15|8:30|新横浜|shinkansen");

    ASSERT_EQ(document.RouteList->GetCount(), 2);
    const TRoute& route = document.RouteList->First();
    EXPECT_EQ(Joined(Clock(*route.Time), route.Fare, route.BasicFare, route.Charge, route.ExceptCommuterFare,
                     route.ExceptCommuterBasicFare, route.ExceptCommuterCharge, route.Distance,
                     route.PreviousNextTrainKey),
              "2:37|13160|7670|5490|13030|7540|5490|494.7|0A1B2C");
    const TCommuterFareList& passes = Require(route.FindCommuterFareList("business"));
    EXPECT_EQ(Joined(passes.CommuterRegistKey, passes[1].Term, passes[1].Fare), "088A0866|3ヶ月|13460");
    EXPECT_EQ(route.GetTransferCount(), 1);

    const TRoute& suggested = document.RouteList->Last();
    EXPECT_EQ(suggested.SuggestInfo->Count, 2);
    const TStationFrom& place = *suggested.LineList->First().StationFrom;
    EXPECT_EQ(Joined(suggested.SuggestInfo->Position, suggested.SuggestInfo->Guide->CommentShort,
                     place.VirtualNodeNotes, place.StationLinkInfo->StationName),
              "sub|1本あとなら乗り換えなし|800000001,12764000,50267000|桜木町");

    const TTrafficInfoList& reports = suggested.TrafficInfoNotice->First();
    EXPECT_EQ(Joined(reports.Company, reports[0].Id, reports[0].InfoDetailList->First().Text),
              "1|77|信号点検 & 混雑のため遅れています。");
    EXPECT_FALSE(reports[1].InfoDetailList);
}

TEST(RouteXml, ReadsTheDetailsOfLegs) {
    const TLineList legs = *SavedResult("route").RouteList->First().LineList;
    const TLine& local = legs[0];
    EXPECT_EQ(Joined(local.Code, local.LineName, local.Kind, local.BoundFor, local.Fare, local.FareGroupId,
                     local.ExceptCommuterFare, local.SectionPalette, local.SectionNickname, local.ExitInfoKeyFrom,
                     local.ExitInfoKeyTo, local.ExtTimetableLink.Key, local.StationTo->Time->Type),
              "101|根岸線|快速|八王子|7670|1|7540|1002001|京浜東北線|F01||00A1|estimate");
    EXPECT_EQ(local.StationFrom->TimetableLinkInfo->Directions[0].DirectionName, "大宮方面");
    EXPECT_TRUE(local.CommuterSectionInfo->First().IsFrom);
    EXPECT_FALSE(local.CommuterSectionInfo->Last().IsFrom);
    EXPECT_EQ(local.TransferPositionInfo->First().NumberOfCarWithNumber, QStringList({"8", "3"}));
    EXPECT_EQ(local.TransferPositionInfo->Last().NumberOfCarWithName, QStringList{"前"});

    EXPECT_EQ(*legs[1].TrafficInfo, QStringList{"77"});
    EXPECT_TRUE(legs[1].BlockLineCodeList->First().FieldFlag);
    EXPECT_FALSE(legs[1].BlockLineCodeList->Last().FieldFlag);

    const TLine& express = legs[2];
    EXPECT_EQ(Joined(Clock(*express.StationFrom->Time), Clock(Require(express.ChangeTimeList->FindByType("specific"))),
                     express.ChargeInfoList->GetItem(1).Default, express.ExceptChargeInfoList->First().Charge,
                     express.LineTransitInfoList->First().Type, Clock(*express.LineTransitInfoList->Last().Time)),
              "9:09|0:06|true|5490|skip|10:34");
}

TEST(RouteXml, ReadsLastTrainAndCandidates) {
    const TTrainDoc lastTrain = SavedResult("last_train");
    const TLine& leg = lastTrain.RouteList->First().LineList->GetItem(1);
    EXPECT_EQ(Joined(leg.StationTo->Date->Day, Clock(leg.CalcRideTime())), "16|0:37");

    const TTrainDoc ambiguous = SavedResult("ambiguous_station");
    const TCondidateStationList& candidates = ambiguous.StationSelectionList->First();
    EXPECT_EQ(Joined(ambiguous.Status, candidates.NearName, candidates.FromOrTo, candidates[1].StationName),
              "1|府中|from|府中(広島)");
    EXPECT_THROW(ambiguous.RouteList->GetCount(), TError);
}

TEST(RouteXml, ReadsStationTimetables) {
    const TTrainDoc single = SavedResult("timetable");
    const TTimetable& timetable = Require(FindTimetableForWeekPattern(single, "休日"));
    const TTimetableInfo& header = *timetable.TimetableInfo;
    const TTimetableDataList& departures = *timetable.TimetableDataList;
    EXPECT_EQ(Joined(header.Station->StationName, header.Line->LineName, header.Direction->Code,
                     header.RevisionDate->Day, departures[0].StationTo->StationName,
                     Clock(*departures[0].StationTo->Time), departures[1].Kind, departures[1].TrainNote),
              "桜木町|根岸線|1|14||4:58|快|当駅始発");
    EXPECT_EQ(Require(single.FindAbbreviationTable("station")).First().LongName, "八王子"); // the later table
    EXPECT_EQ(single.LineStationInfoList->First().Directions.GetCount(), 2);

    const TTrainDoc all = SavedResult("timetable_all");
    EXPECT_EQ(Require(FindTimetableForWeekPattern(all, "土曜")).GroupId, "2");
    EXPECT_FALSE(FindTimetableForWeekPattern(all, "休日"));
    EXPECT_TRUE(all.TimetableList->FindAbbreviationTable("2", "kind"));
    EXPECT_FALSE(all.TimetableList->FindAbbreviationTable("1", "kind"));
    EXPECT_EQ(all.TimetableListInfo->DirectionWeekList->Last().WeekPattern, "土曜");
}

TEST(RouteXml, ReadsStopList) {
    const TLineTimetable stops = *SavedResult("stop_list").LineTimetable;
    EXPECT_EQ(stops.LineTimetableInfo->GetTrainRemainNumber("before"), 3);
    EXPECT_EQ(stops.LineTimetableInfo->GetTrainRemainNumber("after"), 0);
    const TTimetableStationInfo& last = stops.TimetableLineInfoList->First().StationInfoList->Last();
    const TTimetableTrainData& train = stops.TimetableTrainDataList->First();
    const TTimetableTrainStationInfo& stop = Require(train.FindStationInfo(last.GroupId));
    EXPECT_EQ(Joined(last.Station->StationName, train.Selected, train.BoundFor, train.TimetableKey.Key, stop.Type,
                     Clock(*Require(stop.FindArrivalDepartureTime("arrival")).Time)),
              "東神奈川|true|八王子|00A10001|stop|8:41");
    EXPECT_FALSE(stop.FindArrivalDepartureTime("departure"));

    const QStringList damaged = SavedReplyLines("stop_list").replaceInStrings(">3<", ">three<");
    EXPECT_THROW(TXMLParser::ParseRouteXml(damaged, ""), TError);
}

TEST(RouteXml, WrapsBusRepliesInADocument) {
    const TTrainDoc document = SavedResult("bus", "bus");
    const TBusInfo& bus = *document.BusInfo;
    const TBusMin& departure = bus.Weeks[0].Times[0].Mins[1];
    EXPECT_EQ(Joined(document.Status, bus.Func->Cd, bus.Bus->Nm, bus.Bus->RutFlg, bus.Bus3->Nm, bus.Date->Data,
                     bus.Sec->Rut2Id, bus.Rec->Total, bus.Com->Nm, departure.M,
                     Require(bus.FindSign(departure.Ids.at(1))).Data, bus.Ofcs[0].Tel, bus.BusList->First().SecNm,
                     bus.SecList->First().Nm, bus.ComList->First().Id),
              "0|0|桜木町駅前|1|本牧車庫前|20090401|70|2|みなと交通|35|車庫行き|045-000-0000|８系統|２６系統|4");
    EXPECT_FALSE(document.BusInfo2);

    const TBusInfo2 airport = *SavedResult("airport_bus", "bus").BusInfo2;
    EXPECT_EQ(Joined(airport.Kuko->Nm, airport.Bus->Info->Tl1, airport.Bus->Info->Tm2, airport.Date->Data,
                     airport.Ways[0].Ruts[0].BusList->First().Nm, airport.Weeks[0].Times[0].H),
              "羽田空港|560円|30|20090401|横浜駅|6");
}

TEST(RouteXml, ReadsAirTimetable) {
    const TTrainDoc document = SavedResult("air");
    const TAirCondition& condition = *document.AirCondition;
    const TAirTimeTableData& flight = document.AirTimetableDataList->First();
    EXPECT_EQ(Joined(Require(condition.ValidityTerm->FindValidityDate("from")).Date->Day,
                     condition.CompanyList->CompanyNames.join(','), flight.LineName, flight.RailKind,
                     Clock(*flight.StationTo->Time), flight.AirTicketLink),
              "1|そら航空,北斗エア|そら501便|そら航空|8:00|http://air.example/ticket?no=501");
    EXPECT_FALSE(condition.ValidityTerm->FindValidityDate("to"));
}

TEST(RouteXml, SplitsABodyIntoOneElementPerLine) {
    QStringList lines;
    TXMLParser::SplitXmlLines("/HEAD\r\n/EOH\r\n<?xml?><!-- c --><a x=\"1\"><b></b>\r\n<c>t>u</c><d/></a>rest", lines);
    EXPECT_EQ(lines, QStringList({"<a x=\"1\">", "<b></b>", "<c>t>u</c>", "</a>"}));
}

// The server escapes every text and attribute; a bare "&" and what is no reference stay as they were written.
TEST(RouteXml, DecodesCharacterReferences) {
    const auto document = ParseBody(
        "<trainDoc status=\"0\"><condition><stationTo code=\"&#49;&#x32;&#32;3\">"
        "<stationName>&lt;/stationName&gt; &quot;A&amp;B&quot; &#39;&#x6771;&#12288;</stationName>"
        "</stationTo><stationFrom code=\"1\"><stationName>R&D &amp &unknown; &#0; &#xD800; &#1x;</stationName>"
        "</stationFrom></condition></trainDoc>");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->Condition->StationTo->Code, "12 3");
    EXPECT_EQ(document->Condition->StationTo->StationName, "</stationName> \"A&B\" '東　");
    EXPECT_EQ(document->Condition->StationFrom->StationName, "R&D &amp &unknown; &#0; &#xD800; &#1x;");
}

TEST(RouteXml, LooksThroughUnknownElementsAndDropsMisplacedOnes) {
    const auto document =
        ParseBody("<trainDoc status=\"a b\"><wrap><routeList><route><new/><x><fare>5</fare></x></route>"
                  "<line><fare>6</fare></line></routeList></wrap></trainDoc>");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->Status, "");
    ASSERT_EQ(document->RouteList->GetCount(), 1);
    EXPECT_EQ(document->RouteList->First().Fare, "5");
}

TEST(RouteXml, GivesNothingForBrokenOrForeignReplies) {
    const QStringList bodies = {
        "",
        "</trainDoc>",
        "<html><body><p>404</p></body></html>",
        "<route><fare>1</fare></route>",
        "<trainDoc><routeList><route><fare>1</fare></routeList></route></trainDoc>",
        "<trainDoc><x>1</x></trainDoc></trainDoc>",
        "<trainDoc>" + QString("<line>").repeated(100'000),
        QString::fromLatin1("\x1f\x8b<\x08>\xff</"),
    };
    for (const QString& body : bodies)
        EXPECT_FALSE(ParseBody(body)) << body.left(60).toStdString();

    const QStringList whole = SavedReplyLines("route");
    for (qsizetype count = 0; count < whole.size(); ++count)
        EXPECT_FALSE(TXMLParser::ParseRouteXml(whole.first(count), "")) << count;
    // Without a header before the declaration, a one-line body is not split.
    EXPECT_FALSE(TXMLParser::ParseRouteXml({"<?xml?><trainDoc><x>1</x></trainDoc>"}, ""));
}

} // namespace norvel
