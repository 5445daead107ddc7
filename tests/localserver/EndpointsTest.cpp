#include "foundation/calendar/Calendar.h"
#include "foundation/reply/TextParser.h"
#include "foundation/text/CommaText.h"
#include "foundation/text/Xango.h"
#include "localserver/Addresses.h"
#include "localserver/SampleClient.h"
#include "platform/Codec.h"
#include "platform/Files.h"
#include "server/feeds/AirportLink.h"
#include "server/files/XGzTar.h"
#include "server/requests/CalendarRequest.h"
#include "server/requests/DownLoad.h"
#include "server/requests/JikoInfo.h"
#include "server/requests/Tenki.h"
#include "server/requests/WebPush.h"
#include "stations/queries/BusQueries.h"
#include "stations/queries/StationQueries.h"

#include <QImage>

namespace norvel {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;

using Endpoints = TSampleClient;

TEST_F(Endpoints, ChecksSignatureAndDateAndStampsEachSearchApart) {
    const auto head = [&](const THashString& params) {
        return *TTextParser::ParseTextResponse(Send(TEndpoint::Norikae, params)).Head;
    };
    const THashString search{{"api", "Norikae"}, {"SF", "149"}, {"ST", "1017"}, {"DT", "20250611"}};
    EXPECT_NE(head(Signed(search)).Get("TIME"), head(Signed(search)).Get("TIME"));
    EXPECT_EQ(head(With(Signed(search), {{"dcode", "0123"}})).Get("SC"), "91");
    EXPECT_EQ(head(With(Signed(search), {{"DT", "20250231"}})).Get("SC"), "90");

    session_.SetCurrentDate("20090401");
    EXPECT_EQ(head(Signed(search)).Get("SC"), "88");
    EXPECT_EQ(Search(search).Status, "0");
    EXPECT_EQ(session_.CurrentDate(), "20250611");

    TSender sender(session_);
    THashString gzipped = Signed(With(search, {{"gzip", "1"}}));
    sender.SendRequest(TEndpoint::Norikae, gzipped);
    EXPECT_THAT(sender.HeaderLines(), Contains("Content-Encoding: gzip"));
}

TEST_F(Endpoints, AnswersWhateverIsPutInAParameter) {
    const THashString route{{"api", "Norikae"}, {"SF", "1047"}, {"ST", "1020"},
                            {"DT", "20250611"}, {"TM", "0900"}, {"PN", "1"}};
    const QString key = Search(route).RouteList->First().PreviousNextTrainKey;
    const std::pair<TEndpoint, THashString> requests[] = {
        {TEndpoint::Norikae,
         With(route, {{"FT", key}, {"FM", "0"}, {"SI", "0"}, {"NM", "0"}, {"CS", ""}, {"BL", ""}, {"TP", "0"}})},
        {TEndpoint::Norikae, With(route, {{"api", "ExtTimeTable"}, {"FT", key}, {"TX", "0"}})},
        {TEndpoint::Norikae, {{"api", "TimeTable"}, {"SF", "149-0"}, {"D", "1"}, {"DW", "0"}, {"PN", "1"}}},
        {TEndpoint::Bus, {{"FC", "30"}, {"f", "1"}, {"kuko", "1081"}, {"way", "1"}, {"bus", "1301096"}, {"week", "1"}}},
    };
    const QString junk[] = {"", "-1", "99999999999", "149-99", "%", key.chopped(1), key.left(7) + QString(28, 'z')};
    for (const auto& [endpoint, params] : requests) {
        for (const auto& entry : params) {
            for (const QString& value : junk) {
                const QString code =
                    TTextParser::ParseTextResponse(Send(endpoint, Signed(With(params, {{entry.Key, value}}))))
                        .Head->Get("SC");
                EXPECT_THAT(code, testing::AnyOf("0", "90")) << entry.Key.toStdString() << '=' << value.toStdString();
            }
        }
    }
}

TEST_F(Endpoints, GivesCalendarNoticesAndWeather) {
    UpdateCalendar(session_, "20250611");
    const TCalendar calendar = TCalendar::Load(sandbox_.Folders());
    for (const char* holiday : {"20241104", "20250721", "20260922"})
        EXPECT_EQ(calendar.GetDayKind(holiday), TDayKind::Holiday) << holiday;
    EXPECT_EQ(calendar.GetDayKind("20250722"), TDayKind::Weekday);

    EXPECT_TRUE(
        TTextParser::ParseTextResponse(Send(TEndpoint::Info, Signed({}))).InfoLines->first().contains("サンプル"));

    const TTenki forecast = TTenki::RequestForecast(session_, "149");
    EXPECT_EQ(forecast.GetDates().value(0), "20250611");
    for (const QString& date : forecast.GetDates())
        EXPECT_NE(TTenki::GetWeatherText(forecast.GetDayInfo(date).Weather), "");
}

TEST_F(Endpoints, GivesStationTimetablesByDayType) {
    const THashString request{
        {"api", "TimeTableAll"}, {"SF", "149-2"}, {"D", "1"}, {"DW", "-2"}, {"TM", "-1"}, {"PN", "-1"}, {"NF", "2"}};
    const TTimetableList list = *Search(request).TimetableList;
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list[2].TimetableInfo->WeekPattern, "休日");
    const TTimetableDataList& weekday = *list[0].TimetableDataList;
    EXPECT_GT(weekday.GetCount(), list[2].TimetableDataList->GetCount());
    EXPECT_THAT((QStringList{Clock(*weekday.First().StationTo), weekday.First().TrainNote,
                             Clock(*weekday.Last().StationTo), weekday.Last().StationTo->StationName}),
                ElementsAre("4:45", "始発", "0:15", "八"));
    EXPECT_EQ(list.FindAbbreviationTable(list[0].GroupId, "kind")->FindFirst(&TAbbreviation::ShortName, "通")->LongName,
              "通勤快速");

    const TTrainDoc single = Search(With(request, {{"api", "TimeTable"}, {"DW", "1"}, {"NF", "0"}}));
    EXPECT_EQ(single.Timetable->TimetableDataList->First().StationTo->StationName, "八王子");
    const TDate& revision = *single.Timetable->TimetableInfo->RevisionDate;
    EXPECT_EQ(revision.Year + revision.Month + revision.Day, "20240316");
    EXPECT_EQ(Search(With(request, {{"D", "2"}})).Status, "3");
}

TEST_F(Endpoints, HasATimetableForEveryDirectionInTheTables) {
    EXPECT_EQ(GetLineStationInfo(shipped_, "149-0").LineName, "山手線");
    const TRows rows =
        shipped_.RunSql("SELECT DB0_COL3, DD0_COL3, DE0_COL2 FROM DD000000 JOIN DB000000 ON DB0_COL1 = DD0_COL1 "
                        "AND DB0_COL2 = DD0_COL2 JOIN DE000000 ON DE0_COL1 = DD0_COL4");
    ASSERT_GT(rows.size(), 300u);
    for (const TRow& row : rows) {
        const TTrainDoc result =
            Search({{"api", "TimeTable"}, {"SF", row.Text(0)}, {"D", row.Text(1)}, {"DW", "0"}, {"PN", "1"}});
        EXPECT_EQ(result.Timetable->TimetableInfo->Direction->DirectionName, row.Deciphered(2));
    }
}

TEST_F(Endpoints, GivesFlightsAndAirportLinks) {
    const THashString request{{"api", "AirPortTimeTable"},
                              {"SF", Code("羽田空港")},
                              {"ST", Code("新千歳空港")},
                              {"DT", "20250611"},
                              {"TM", "-1"},
                              {"AIR", "-1"}};
    const TTrainDoc result = Search(request);
    EXPECT_EQ(result.AirCondition->ValidityTerm->FindValidityDate("to")->Date->Year, "2079");
    const TAirTimeTableData& flight = result.AirTimetableDataList->GetItem(1);
    EXPECT_THAT((QStringList{flight.LineName, flight.RailKind, Clock(*flight.StationFrom), Clock(*flight.StationTo),
                             flight.StationTo->StationLinkInfo->StationName}),
                ElementsAre("きたかぜ航空11便", "きたかぜ航空", "7:45", "9:15", "新千歳空港"));
    EXPECT_EQ(Search(With(request, {{"SF", Code("伊丹空港")}})).Status, "3");
    EXPECT_EQ(TAirportLink::RequestLinks(session_, "1081", "1158").Items.at(3).Title, "新千歳空港の天気");
}

TEST_F(Endpoints, GivesBusTimetablesForTheRoutesInTheTables) {
    const QString stop = ListStationBusStops(shipped_, Code("渋谷"), "11", TBusSet::Ordinary)->at(0).Code;
    const TChoices destinations = ListRouteDestinations(shipped_, {"1021", "0", stop, Code("六本木ヒルズ")});
    ASSERT_EQ(destinations.size(), 2u);
    const THashString request{{"api", "bus"}, {"FC", "10"},    {"f", "1"},      {"week", "1"},
                              {"bus", stop},  {"rut", "1021"}, {"sec_no", "0"}, {"sec", destinations[0].Code}};
    const TBusInfo bus = *Search(request).BusInfo;
    const TBusTime& hour = bus.Weeks.First().Times.First();
    EXPECT_THAT(
        (QStringList{bus.Bus->Nm, hour.H, hour.Mins.First().M, bus.FindSign(hour.Mins.First().Ids.value(0))->Data}),
        ElementsAre("渋谷駅前", "07", "40", "急行"));
    EXPECT_THAT(
        [&] {
            Search(With(request, {{"week", "4"}}));
        },
        testing::ThrowsMessage<std::exception>(testing::StrEq("BUS_CD_6")));

    QStringList diagram;
    const TRouteStopGrid grid = FillRouteStopGrid(shipped_, "1021", "0").value();
    for (const TRouteStop& row : grid.Stops)
        diagram += QString("%1:%2%3").arg(row.Kind).arg(row.Diagram[0]).arg(row.Diagram[1]);
    EXPECT_THAT(diagram, ElementsAre("1:10", "1:20", "1:76", "2:43", "1:20", "1:20", "2:30"));
}

TEST_F(Endpoints, LeadsFromAStopOrAnAirportToItsBuses) {
    const auto ask = [&](const THashString& more) {
        return *Search(With({{"api", "bus"}, {"FC", "20"}, {"com", "12"}}, more)).BusInfo;
    };
    const QString stop = ask({{"f", "3"}, {"name", "横浜駅前"}}).BusList->First().Id;
    const QString goal = ask({{"f", "7"}, {"bus", stop}}).BusList->FindFirst(&TBus::Nm, "山下公園前")->Id;
    const TSec section = ask({{"f", "10"}, {"bus", stop}, {"bus2", goal}}).SecList->GetItem(1);
    const TBusInfo timetable =
        ask({{"f", "1"}, {"week", "1"}, {"bus", stop}, {"bus2", goal}, {"rut2", section.Rut2Id}, {"sec", section.Id}});
    EXPECT_EQ(timetable.Sec->Nm, "26系統　山下公園前行き");
    EXPECT_EQ(timetable.Weeks.First().Times.GetCount(), 13);

    const THashString airport{{"api", "bus"},
                              {"FC", "30"},
                              {"id", "tarvo_kuko"},
                              {"com", "13"},
                              {"kuko", GetAirportRecord(shipped_, "13", "羽田空港")->AirportCode}};
    const TRut district = Search(With(airport, {{"f", "3"}})).BusInfo2->Ways.Last().Ruts.Last();
    const TBus& bus = district.BusList->First();
    EXPECT_THAT((QStringList{district.Nm, bus.SecNm, bus.Info->Tm1}), ElementsAre("神奈川県", "横浜駅前", "30"));
    const TBusInfo2 back = *Search(With(airport, {{"f", "1"}, {"week", "2"}, {"way", "2"}, {"bus", bus.Id}})).BusInfo2;
    EXPECT_EQ(back.Weeks.First().Times.First().Mins.First().M, "22");
    EXPECT_EQ(back.Bus->Info->Tl1, bus.Info->Tl1);
}

TEST_F(Endpoints, ReportsServiceStatusByLineAndByArea) {
    TJikoInfo3 line(session_, "横浜線");
    line.Execute();
    ASSERT_EQ(line.Records().size(), 1u);
    ASSERT_EQ(line.Records()[0].Entries.size(), 2u);
    EXPECT_EQ(line.Records()[0].Entries[0].Hour, "08");

    EXPECT_THAT(Send(TEndpoint::Linestatus, Signed({{"FC", "11"}, {"area", "1+2+6"}})),
                IsSupersetOf({"SYUTOKEN\t1", "TOUHOKU\t0", "EIDAN\t1"}));
    const QStringList reports = Send(TEndpoint::Linestatus, Signed({{"FC", "50"}, {"area", "2+6"}}));
    EXPECT_THAT(reports, IsSupersetOf({"AREA\t6", "LINE\t東京メトロ銀座線"}));
    EXPECT_EQ(reports.count("/AREA") + reports.count("/INFO"), 2);
}

TEST_F(Endpoints, ServesTheShippedDataAsUpdates) {
    TDownLoad versions(session_, TDownLoad::VersionListParams(session_));
    versions.Execute();
    EXPECT_EQ(versions.GetReplyData().Get("20"), "20240316,");

    for (const auto& [kind, mask] : {std::pair("Q0", "DQ0*"), std::pair("Z0", "D??000*")}) {
        TDownLoad download(session_, TDownLoad::ArchiveParams(session_, kind, ""));
        download.Execute();
        const TXGzTar tar(sandbox_.Folders(), QString("Temp") + kind);
        ASSERT_TRUE(tar.Gunzip(download.ArchivePath()) && tar.ExtractTar(download.ArchivePath().chopped(3)));
        EXPECT_EQ(ListFiles(tar.TempFolderPath()), ListFiles(SuiteFolder(), mask));
        EXPECT_EQ(GetMapAreaFileName(TDatabase(tar.TempFolderPath()), "1"), "DQ000001.MAP");
    }
}

TEST_F(Endpoints, DrawsMapsWithTrueBounds) {
    const TLatLong station = GetStationLatLong(shipped_, "2186").value();
    const TLatLong place{12762606, 50268353};
    const THashString around{{"fc", "10"}, {"st", "2186"}, {"w", "620"}, {"h", "420"}};
    const THashString way = With(around, {{"fc", "20"}, {"lati", "12762606"}, {"long", "50268353"}, {"dir", "g"}});
    for (const auto& [request, marked] : {std::pair(around, station), std::pair(way, place)}) {
        TSender sender(session_);
        sender.ImagePath = sandbox_.Path("map.png");
        THashString params = Signed(request);
        sender.SendRequest(TEndpoint::Map, params);
        const QImage image(sender.ImagePath);
        ASSERT_EQ(image.size(), QSize(620, 420));
        const QStringList bounds = FindNamedValue(sender.HeaderLines(), "X-Xemo-Bound").split(',');
        const auto share = [&](int value, int from, int to) {
            return (value - bounds.value(from).toDouble()) /
                   (bounds.value(to).toDouble() - bounds.value(from).toDouble());
        };
        EXPECT_EQ(
            image.pixelColor(int(share(marked.Longitude, 1, 3) * 620), int(share(marked.Latitude, 0, 2) * 420)).name(),
            "#d93025");
    }
    EXPECT_THAT(Send(TEndpoint::Map, Signed(With(way, {{"fc", "21"}}))),
                ElementsAre("桜木町から東へ直線で約310m進むと目的地です。"));
}

TEST_F(Endpoints, LeavesNoLinkDead) {
    const auto page = [&](const QString& address) {
        TSender sender(session_);
        EXPECT_EQ(sender.Fetch(address), 200) << address.toStdString();
        return DecodeCp932(sender.ReplyBody());
    };
    for (const char* name : {"top.cgi", "top-info.cgi", "help.cgi", "help-about-exitinfo.cgi", "help-landmark.cgi",
                             "help-landmark-add.cgi", "help-map-support.cgi", "help-palette.cgi",
                             "linestatus_support.cgi", "gadget.cgi", "websearch.cgi"})
        page(session_.PageUrl(name));
    // The build exports the tables for the server on its usual port.
    const QString usualOrigin = localserver::OriginOf(localserver::kDefaultPort);
    std::map<QString, QString> links;
    for (const TRow& row : shipped_.RunSql("SELECT D70_COL1, D70_COL2 FROM D7000000")) {
        links[row.Text(0)] = row.Deciphered(1).replace(usualOrigin, server_.Origin());
        page(links[row.Text(0)] + "eki=149");
    }

    TWebPushId push(
        session_,
        Signed({{"api", "Norikae"}, {"SF", "149"}, {"ST", "1104"}, {"DT", "20250611"}, {"TM", "0900"}, {"FM", "0"}}),
        1);
    push.Execute();
    EXPECT_EQ(push.ExpireDate(), "20250618");
    // The programs join "id=" and the id to the base; links given out before that have the id alone.
    EXPECT_TRUE(page(links["NORIKAEDX"] + "id=" + push.Id()).contains("9:12 東京"));
    EXPECT_TRUE(page(links["SYUDENDX"] + push.Id()).contains("9:12 東京"));
    EXPECT_TRUE(page(links["NORIKAEDX"] + "id=x" + push.Id()).contains("この経路は保存期間を過ぎました。"));

    TSender strip(session_);
    THashString station{{"st", "2186"}};
    strip.SendRequest(TEndpoint::AreaMatch, station);
    EXPECT_THAT(strip.HeaderLines(), IsSupersetOf({"X-NORVEL-WIDTH: 600", "X-NORVEL-HEIGHT: 72"}));
    EXPECT_TRUE(strip.ReplyLines().join(' ').contains("さくらぎちょう"));
}

TEST_F(Endpoints, RefusesAPortThatIsInUse) {
    QProcess second;
    second.start(SuiteFolder() + "/norvel-server",
                 {"serve", "--network", SourcePath("sample"), "--port", server_.Origin().section(':', -1)});
    ASSERT_TRUE(second.waitForFinished(120'000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAllStandardError().contains("cannot listen"));
}

TEST(LineMaps, ShowEveryStationOfTheirAreaWithoutOverlap) {
    const TDatabase shipped(SuiteFolder());
    const QStringList areas = ReadEncipheredLines(SuiteFolder() + "/LineMapArea.txt");
    ASSERT_THAT(areas, IsSupersetOf({"syutoken,1", "kansai,2"}));
    for (const QString& area : areas) {
        const QString key = area.section(',', 1);
        std::vector<QRect> boxes;
        size_t ownStations = 0;
        for (const QString& record : ReadEncipheredLines(SuiteFolder() + '/' + GetMapAreaFileName(shipped, key))) {
            const QStringList fields = SplitCommaText(record);
            if (!record.startsWith("RectText"))
                continue;
            const QRect box(fields[2].toInt(), fields[3].toInt(), fields[4].toInt(), fields[5].toInt());
            EXPECT_TRUE(std::ranges::none_of(boxes, [&](const QRect& other) { return other.intersects(box); }))
                << record.toStdString();
            boxes.push_back(box);
            EXPECT_THAT(areas, Contains(fields[11] + ',' + GetStationMapArea(shipped, fields[1])));
            ownStations += fields[0] == "RectText";
        }
        EXPECT_EQ(ownStations, shipped.RunSql("SELECT 1 FROM D2000000 WHERE D20_COL5 = ?", {key.toInt()}).size());
    }
}

} // namespace
} // namespace norvel
