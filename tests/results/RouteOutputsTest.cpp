#include "Routes.h"
#include "controls/html/PageDocument.h"
#include "foundation/text/CommaText.h"
#include "foundation/text/TextLines.h"
#include "platform/Files.h"
#include "results/html/MakeHtml.h"
#include "results/html/RoutePages.h"
#include "results/share/ExpenseMemo.h"
#include "results/share/MobileLink.h"
#include "results/share/OutlookSave.h"
#include "results/text/LegLines.h"
#include "results/text/ReductionText.h"
#include "results/text/ResultText.h"
#include "results/transit/TransitRoute.h"
#include "results/transit/TransitToText.h"
#include "stations/db/ExpenseLock.h"
#include "support/Testing.h"
#include "support/replies/SavedReplies.h"
#include "support/stations/StationFixture.h"

namespace norvel {
namespace {

using testing::Contains;
using testing::ElementsAre;

class RouteOutputsTest : public testing::Test {
protected:
    const TFolders& Folders() const { return sandbox_.Folders(); }
    TResultContext Context() { return {stations_.Data(), Folders()}; }
    void InstallTemplates() { QFile::link(SuiteFolder() + "/print", Folders().InProgram("print")); }

    /// The pass covers 品川 to 横浜, with stations before, inside and after it.
    static TTrainDoc PassResultWithStops() {
        TTrainDoc document = InnerPassResult();
        TLineTransitInfoList& stops = document.RouteList->GetItem(0).LineList->GetItem(0).LineTransitInfoList.Ensure();
        for (const auto& [code, name] : {std::pair{"1003", "新橋"}, {"1002", "品川"}, {"7", "川崎"}, {"1010", "横浜"}})
            stops.Add({"stop", TStation{code, name}, {}});
        stops.Add({"skip", TStation{"8", "高島町"}, {}});
        return document;
    }

    /// The chosen columns of the expense table, one text for each row.
    QStringList Expenses(const QString& columns) {
        QStringList rows;
        for (const TRow& row : stations_.Database().RunSql("SELECT " + columns + " FROM L2000001 ORDER BY rowid")) {
            QStringList cells;
            for (int column = 0; column < row.ColumnCount(); ++column)
                cells << row.Text(column);
            rows << cells.join(' ');
        }
        return rows;
    }

    TNorikaeToText TwoRoutes() {
        auto document = std::make_unique<TTrainDoc>(FlightResult());
        document->RouteList->Add(InnerPassResult().RouteList->First());
        return {Context(), std::move(document)};
    }

    TSandbox sandbox_;
    TStationFixture stations_;
};

TEST_F(RouteOutputsTest, TheTextTellsConditionLegsAndRequest) {
    TLine first = MakeLeg(1, "1 A 7:05", "2 B 7:40", "L", "JR", "1");
    first.Kind = "快速";
    first.BoundFor = "Z";
    first.SectionNickname = "愛称";
    first.ChargeInfoList = TChargeInfoList{{{"", "自由席", "1200"}, {"true", "指定席", "1700"}}, "1"};
    TLine through = MakeLeg(1, "2 B 7:40", "3 C 8:45", "M", "JR", "1");
    through.StationTo->Time->Type = "estimate";
    TTrainDoc document = MakeResult({first, through, MakeLeg(2, "3 C 8:45", "4 D 8:50", "徒歩", "徒歩", "2")});
    document.RouteList->GetItem(0).AddCommuterFareList({{{"1ヶ月", "5670"}}, "business", ""});
    document.SearchParams = {{"CV", "1"}, {"RP", "2"}, {"EP", "0"}, {"DC", "1"}, {"TP", "4"}, {"PN", "3"}};

    const QStringList text = BuildResultText(Context(), document, 0, TResultTextKind::View,
                                             {.TimeKind = TTimeKind::LastTrain, .PassSection = "X-Y"});
    const QString dashes(76, '-');
    EXPECT_THAT(text.mid(0, 27),
                ElementsAre("Norvel　テキスト表示画面", "検索条件", "2009年05月15日 終電", "乗車駅　A", "下車駅　D", "",
                            dashes, "定期料金", "1ヶ月   5,670円", dashes, "終電案内結果", "A 7:05発 － D 8:50着", "",
                            "乗り換え回数：1回", "所要時間：45分", "料金：1,230円", "●A", "｜　　7:05発",
                            "｜　　　　L(快速)　Z行　35分", "｜　　　　　　[愛称]", "｜　　　　[指定席]1,700円", "↓B",
                            "｜　　　　M1時間5分", "｜　△8:45着", "○C", "｜　　8:45発", "｜　　　　徒歩5分"));
    const QString request = text.value(text.indexOf("その他条件") + 1);
    EXPECT_TRUE(
        request.startsWith("経由駅で乗り換える　指定、検索優先　乗り換え回数、100Km以下の有料特急　利用しない、"));
    EXPECT_TRUE(request.endsWith("指定席、乗り換え待ち時間の設定　もっとゆっくり、表示出力数　3、定期利用区間　X-Y、"));
}

// A walk at the start or the end is no change, and shares the group of the ride beside it; the text still tells
// when the ride leaves and arrives.
TEST_F(RouteOutputsTest, WalksAtTheEndsKeepTheTimesOfTheRide) {
    TTrainDoc document = MakeResult({MakeLeg(1, "1 A 7:00", "2 B 7:05", "徒歩", "徒歩", "1"),
                                     MakeLeg(1, "2 B 7:10", "3 C 7:30", "L", "JR", "2"),
                                     MakeLeg(1, "3 C 7:30", "4 D 7:34", "徒歩", "徒歩", "3")});
    document.SearchParams = {{"PN", "1"}};
    const QStringList text =
        BuildResultText(Context(), document, 0, TResultTextKind::View, {.TimeKind = TTimeKind::LastTrain});
    EXPECT_THAT(text, testing::IsSupersetOf({"乗り換え回数：0回", "｜　　7:05着", "○B", "｜　　7:10発", "｜　　7:30着",
                                             "○C", "｜　　7:30発"}));
}

TEST_F(RouteOutputsTest, ReductionKeepsTheLegendAndRunsTheUsersRulesLast) {
    const QStringList text{"乗車駅　東京",
                           "○ＪＲ山手線（外回り）",
                           "",
                           " ",
                           "　",
                           "●快速",
                           "●：乗車駅、■：下車駅、○：乗り換え駅、↓：乗り入れ駅"};
    const QString legend = "■：乗車駅、■：下車駅、□：乗り換え駅、↓：乗り入れ駅";
    EXPECT_THAT(ReduceResultText(Folders(), text), ElementsAre("□JR山手線(外回り)", "", "■快速", legend));
    ASSERT_TRUE(WriteTextLines(Folders().InProgram("Permutation.txt"), {"快速,DELETE", "線", "jr,\"J R\"", "外,内,x"}));
    EXPECT_THAT(ReduceResultText(Folders(), text), ElementsAre("□J R山手線(外回り)", "", legend));
}

TEST_F(RouteOutputsTest, APassSplitsTheIntermediateStationsOfALeg) {
    TTrainDoc document = PassResultWithStops();
    TRoute& route = document.RouteList->GetItem(0);
    ExpandEnds(route, true);
    EXPECT_THAT(LegLines(route, true, TLegDetail::IntermediateStations),
                ElementsAre("●東京", "｜　　7:05発", "｜(－)　　京浜東北線", "停車：新橋", "↓品川[定期]",
                            "｜(＋)　　京浜東北線", "↓横 浜[定期]", "｜(－)　　京浜東北線45分", "通過：高島町",
                            "｜　　7:50着", "■桜木町"));

    const TTransitToText writer(Context(), document);
    writer.WriteRouteDetail(1, true);
    EXPECT_FALSE(QFile::exists(writer.ItemsPath()));
    ExpandAll(route, true, true);
    writer.WriteRouteDetail(0, true);
    QStringList rows;
    for (const QString& line : ReadLinesOrNone(writer.ItemsPath())) {
        const QStringList fields = SplitCommaText(line);
        ASSERT_EQ(fields.size(), 14);
        rows << QString(fields[3]).remove("totyu_eki_body_") + fields[4];
    }
    const QString leg = "senro.bmp京浜東北線";
    EXPECT_THAT(rows,
                ElementsAre("start東京", leg, "top", "stop新橋", "bottom", "norikae_no品川", leg, "top", "stop川崎",
                            "bottom", "norikae_no横 浜", leg, "top", "skip高島町", "bottom", "arrive桜木町"));
}

TEST_F(RouteOutputsTest, TheTransitDetailTakesOverTheChosenSeat) {
    TLine leg = MakeLeg(1, "1 A 7:05", "2 B 7:40", "L", "JR", "1");
    leg.ChargeInfoList = TChargeInfoList{{{"true", "自由席", "500"}, {"", "グリーン", "2000"}}, "1"};
    TRoute route = MakeResult({leg}).RouteList->First();
    TRoute chosen = route;
    for (const auto& [seat, fare] : {std::pair{"寝台", "1230"}, {"グリーン", "2730"}}) {
        chosen.LineList->GetItem(0).ChargeInfoList->GetItem(0).ChargeType = seat;
        MirrorCharges(route, chosen, false);
        EXPECT_EQ(route.Fare, fare);
    }
}

TEST_F(RouteOutputsTest, ServerTextCannotAddMarkupToThePage) {
    InstallTemplates();
    TNorikaeToText writer = TwoRoutes();
    writer.GetDocument().RouteList->GetItem(0).LineList->GetItem(1).LineName = "<script>%031{5}";
    writer.GoalMapPath = "/maps/a\"b.png";
    const TPrnOptions options{.StartGuidance = "<P onclick=\"x\">右へ<a href=\"y\">100m</a><br/><img src=x"};
    const QString page = ReadPageFile(MakeRoutePage(Folders(), writer, 0, false, options).value()).value();
    for (const char* wanted :
         {"A&B&quot;館", "&lt;script&gt;%031{5}", "<p>右へ100m<br>&lt;img src=x", "WIDTH=1 HEIGHT=1",
          "class=\"amap\" src=\"/maps/a%22b.png\"", "2009年05月15日", ">1,230<"})
        EXPECT_TRUE(page.contains(wanted)) << wanted;
    EXPECT_EQ(page.count("class=\"amap\""), 1);

    const auto withoutMaps = MakeRoutePage(Folders(), writer, 0, false, {.PrintMap = false});
    EXPECT_FALSE(ReadPageFile(withoutMaps.value())->contains("a%22b.png"));
}

TEST_F(RouteOutputsTest, RoutesGetAPageEachAlsoWithoutTemplates) {
    const TNorikaeToText writer = TwoRoutes();
    writer.WriteRouteDetails({0, 1}, false);
    writer.WriteRouteSummaries({0, 1}, false);
    ASSERT_TRUE(WritePrnFile(Folders(), TPrnKind::Route, writer.HeadingPath(), writer.ItemsPath()));
    const QString prn = SiblingOfItemsFile(Folders(), writer.ItemsPath());
    ASSERT_TRUE(Pmakehtml(Folders()).MakeRouteHtml(prn, sandbox_.Path("page.htm")));
    const QString page = ReadPageFile(sandbox_.Path("page.htm")).value();
    EXPECT_EQ(page.count("page-break-after"), 1);
    EXPECT_EQ(page.count("<table><tr>"), 2);
    EXPECT_TRUE(page.contains("桜木町"));
    EXPECT_FALSE(Pmakehtml(Folders()).MakeRouteHtml(prn, sandbox_.Path("missing/page.htm")));
    EXPECT_FALSE(Pmakehtml(Folders()).MakeRouteHtml(sandbox_.Path("missing.PRN"), sandbox_.Path("page.htm")));
}

// A route with a ride whose fare cannot be shown in yen has no fare of its own: the text, the printed page and the
// expense memo take none for it, in either mode, and keep the fares of its other ride and of the route beside it.
TEST_F(RouteOutputsTest, ARouteWithoutAFareIsWrittenWithoutAFigure) {
    const auto fareLines = [](const QStringList& lines) { return lines.filter(QRegularExpression("^料金：")); };
    auto document = std::make_unique<TTrainDoc>(SavedResult("foreign_fare"));
    for (const bool passMode : {false, true}) {
        SCOPED_TRACE(passMode);
        const TResultTextOptions options{.PassMode = passMode};
        EXPECT_EQ(fareLines(BuildResultText(Context(), *document, 0, TResultTextKind::View, options)), QStringList());
        EXPECT_EQ(fareLines(BuildResultText(Context(), *document, 1, TResultTextKind::View, options)),
                  QStringList{"料金：310円"});
    }
    TNorikaeToText writer{Context(), std::move(document)};
    writer.WriteRouteDetails({0, 1}, false);
    writer.WriteRouteSummaries({0, 1}, false);
    ASSERT_TRUE(WritePrnFile(Folders(), TPrnKind::Route, writer.HeadingPath(), writer.ItemsPath()));
    ASSERT_TRUE(Pmakehtml(Folders()).MakeRouteHtml(SiblingOfItemsFile(Folders(), writer.ItemsPath()),
                                                   sandbox_.Path("page.htm")));
    const QString page = ReadPageFile(sandbox_.Path("page.htm")).value();
    QStringList fares;
    for (const QRegularExpressionMatch& cell : QRegularExpression(R"(class="fare"[^>]*>([^<]+)<)").globalMatch(page))
        fares << cell.captured(1);
    EXPECT_EQ(fares, QStringList({"180円　", "310円　"}));

    // Nor is it copied to the expense memo as free.
    writer.ReplyDateTime = "20090515081500";
    ASSERT_TRUE(RecordToExpenseMemo(stations_.Database(), writer, 0, false));
    EXPECT_THAT(Expenses("L20_COLB, L20_COL7 IS NULL, L20_COL8 IS NULL, L20_COL9 IS NULL, L20_COL8"),
                ElementsAre("10 1 1 1 ", "00 0 0 0 310"));
}

TEST_F(RouteOutputsTest, RecordingAgainMovesTheMarkAndAnotherDayGetsASpareKey) {
    TNorikaeToText writer = TwoRoutes();
    writer.ReplyDateTime = "20090515'OR'1'";
    ASSERT_TRUE(RecordToExpenseMemo(stations_.Database(), writer, 0, false));
    EXPECT_THAT(Expenses("L20_COL3, L20_COLB, L20_COL4, L20_COL5, L20_COL7, L20_COLL, L20_COLC, L20_COLE, L20_COLD"),
                ElementsAre("1 10 0650 1005 520 710 800000001 9002 0", "2 00 0705 0750 1230 0 1001 2186 0"));
    const TRow first = stations_.Database().FirstRow("SELECT L20_COL6, L20_COLM FROM L2000001");
    EXPECT_EQ(first.Deciphered(0), "A&B\"館-東京-新橋-汐留-羽田空港-新千歳空港");
    EXPECT_EQ(first.Deciphered(1), "A&B\"館-東京");

    ASSERT_TRUE(RecordToExpenseMemo(stations_.Database(), writer, 1, true));
    EXPECT_THAT(Expenses("L20_COLB, L20_COL7, L20_COLI"), ElementsAre("00 520 0", "10 1040 1"));

    writer.GetDocument().Condition->Date->Day = "16";
    for (const int route : {0, 1})
        ASSERT_TRUE(RecordToExpenseMemo(stations_.Database(), writer, route, false));
    EXPECT_THAT(Expenses("L20_COL1, L20_COL2, L20_COLB").mid(1),
                ElementsAre("20090515'OR'1' 20090515 10", "20090515236000 20090516 00", "20090515236000 20090516 10"));
}

TEST_F(RouteOutputsTest, ABusyOrFailedRecordingWritesNothing) {
    TNorikaeToText writer = TwoRoutes();
    writer.ReplyDateTime = "20090515070000";
    {
        const TExpenseLock editing(stations_.Database());
        EXPECT_FALSE(RecordToExpenseMemo(stations_.Database(), writer, 0, false));
    }
    // Too long to be enciphered, so the second row fails.
    writer.GetDocument().RouteList->GetItem(1).LineList->GetItem(0).StationTo->StationName = QString(5000, 'x');
    EXPECT_THROW((void)RecordToExpenseMemo(stations_.Database(), writer, 0, false), TError);
    EXPECT_THAT(Expenses("L20_COL1"), ElementsAre());
}

TEST_F(RouteOutputsTest, WithoutItsTemplateTheMailHasAFixedText) {
    const QStringList text = BuildMailText(Folders(), FlightResult(), 0, false, {"http://x/?id=1", "20240131", "home"});
    EXPECT_THAT(text.mid(3, 3), ElementsAre("http://x/?id=1", "2024年01月31日まで有効", ""));
    EXPECT_THAT(text, Contains("home"));
    EXPECT_EQ(BuildMailText(Folders(), FlightResult(), 0, false, {"http://x/?id=1", "2024", ""}).value(4), "");
}

TEST_F(RouteOutputsTest, AnHourAfterMidnightLiesInTheNextDay) {
    const TLine leg = MakeLeg(1, "1 A 23:50", "2 B 25:10", "L", "JR", "1");
    EXPECT_EQ(MomentOf(*leg.StationFrom), QDateTime({2009, 5, 15}, {23, 50}));
    EXPECT_EQ(MomentOf(*leg.StationTo), QDateTime({2009, 5, 16}, {1, 10}));
}

} // namespace
} // namespace norvel
