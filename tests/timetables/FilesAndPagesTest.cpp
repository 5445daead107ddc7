#include "Samples.h"
#include "controls/html/PageDocument.h"
#include "foundation/text/CommaText.h"
#include "foundation/text/TextLines.h"
#include "foundation/text/Xango.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "results/html/TimetablePages.h"
#include "results/print/PrnFile.h"
#include "results/timetable/BoardFile.h"
#include "results/timetable/KindMaps.h"
#include "results/timetable/TimetableToText.h"
#include "support/Testing.h"
#include "timetables/station/TickerHandOff.h"

namespace norvel {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

const QStringList kDepartures{"5 07 快 高 始発", "5 40 普通 新", "7 00 特 高", "23 50 普通 高", "1 10 快 高"};

class FilesAndPagesTest : public testing::Test {
protected:
    const TFolders& Folders() const { return Sandbox.Folders(); }
    QStringList Lines(const QString& name) const { return ReadLinesOrNone(Folders().InUserData(name)); }
    void Write(const QString& name, const QStringList& lines) const {
        ASSERT_TRUE(WriteTextLines(Folders().InUserData(name), lines));
    }
    static std::string Page(const std::optional<QString>& path) {
        return ReadPageFile(path.value_or(QString())).value_or(QString()).toStdString();
    }
    std::string ViewPage(const TTimetableSource& source) const {
        const QString page = Folders().InUserData("page.html");
        EXPECT_TRUE(MakeViewPages(Folders(), source, page, Folders().InUserData("legend.html")));
        return Page(page);
    }
    TTimetableSource WriteCompact(const QStringList& departures) const {
        const TTrainDoc document = SampleTimetable(departures);
        const TTimetableToText writer(Folders(), "I.TXT", document, "H.TXT");
        writer.WriteHeader("平日");
        writer.WriteCompactGrid("平日");
        return {TTimetableKind::StationCompact, "H.TXT", "I.TXT", HasFirstTrain(document.TimetableList->First())};
    }

    TSandbox Sandbox;
};

TEST_F(FilesAndPagesTest, GridsHaveALineForEveryHourAlsoPastMidnight) {
    WriteCompact(kDepartures);
    EXPECT_THAT(Lines("H.TXT"), ElementsAre("\" 東京駅　中央線　高尾方面　時刻表　平日\",\" 2009年 03月05日現在\","
                                            "\"16711680,快速　,255,夢 特急　,clBlack,新＝新宿　無印＝高尾\",2"));
    const QStringList compact = Lines("I.TXT");
    ASSERT_EQ(compact.size(), 21);
    EXPECT_EQ(compact[0], " 5,\"16711680,　,U07\",\"0,新,40\"" + QString(",\",,\"").repeated(58));
    EXPECT_EQ(compact[19], " 0" + QString(",\",,\"").repeated(60));
    EXPECT_TRUE(compact[20].startsWith(" 1,\"16711680"));

    const TTrainDoc document = SampleTimetable(kDepartures);
    const TTimetableToText writer(Folders(), "I.TXT", document, "H.TXT");
    writer.WriteFullGrid("平日");
    EXPECT_EQ(Lines("I.TXT")[2], " 7,\"255,特,00,高\"" + QString(",\",,,\"").repeated(59));
    EXPECT_EQ(Lines("I.TXT")[1], " 6" + QString(",\",,\"").repeated(60));
    EXPECT_THAT([&] { writer.WriteHeader("休日"); }, testing::ThrowsMessage<TError>(testing::StrEq(kTraindocError)));
}

TEST_F(FilesAndPagesTest, UnknownKindsAvoidTheColoursOfKnownOnesAndNeverRunOut) {
    QStringList departures{"5 00 特 高", "5 01 快 高"};
    for (int kind = 0; kind < 45; ++kind)
        departures << QString("6 00 種%1 高").arg(kind);
    const TTrainDoc document = SampleTimetable(departures);
    TIntHashTable known;
    known.Put("快速", 16711680);
    const TKindMaps maps = BuildKindMaps(document, document.TimetableList->First(), known);
    EXPECT_EQ(maps.Colors["快"], 16711680);
    EXPECT_EQ(maps.Colors["特"], 255);
    EXPECT_EQ(maps.Colors["種44"], 755384);
}

TEST_F(FilesAndPagesTest, BoardFileSpellsSignsOutAndReadsBack) {
    const TTrainDoc document = SampleTimetable(kDepartures.mid(0, 2));
    WriteTickerFile(Folders(), kMainBoardFile, document, document.TimetableList->First());
    EXPECT_THAT(ReadEncipheredLines(Folders().InUserData("tickr.txt")),
                ElementsAre("4", "2009年3月5日現在", "東京駅", "中央線", "高尾方面", "05,07,快速,高尾,始発,",
                            "05,40,普通,新宿,,"));
    EXPECT_THAT(ReadTickerFile(Folders(), kMainBoardFile).value().Departures,
                ElementsAre(TBoardDeparture{5, 7, "快速", "高尾", "始発"}, TBoardDeparture{5, 40, "普通", "新宿", ""}));
    EXPECT_FALSE(ReadTickerFile(Folders(), kWindowBoardFile));
}

TEST(TickerHandOffTest, TheTickerNeverGetsAWrongNumber) {
    using enum TTimetableOwner;
    EXPECT_EQ(BoardMessageNumber({MainPage, {"123-4", "1"}, TDayKind::Holiday}), 1012300412);
    EXPECT_EQ(BoardMessageNumber({Window, {"1475-0", "0"}, TDayKind::Saturday}), 2147500001);
    for (const TTimetableQuery& unfit : {TTimetableQuery{"12345-4", "1"}, {"123-4", "10"}, {"1234", "1"}, {"1-x", "1"}})
        EXPECT_FALSE(BoardMessageNumber({Window, unfit, TDayKind::Weekday}));
}

TEST(PrnFileTest, ColourFields) {
    EXPECT_EQ(FormatColorFields(2, "255,夢 特急,clBlack,新＝新宿"), "#FF0000,夢　特急,#000000,新＝新宿,");
    EXPECT_EQ(FormatColorFields(3, "clRed,A,05,,B,10"), "#FF0000,A,05,,B,10,");
    EXPECT_EQ(FormatColorFields(3, ",,"), ",,,");
    EXPECT_EQ(FormatColorFields(2, "0,a,bad,b"), "#000000,a,");
}

TEST_F(FilesAndPagesTest, RoutePrintFileHasEachSummaryBeforeItsRows) {
    const QString summary =
        JoinQuotedFields({"2008年01月02日", "1時間23分", "1,230円", "2回", "【乗車駅】 東\"京", "【下車駅】 横浜",
                          "【経由駅】       品川", "川崎", "", "", "note", "pass", "28.8", "warn"});
    const QString start = "a,b,c,d,e,f,g,h,i,j,k,l,m,n,map.gif,\"START 案内文\"";
    Write("H.TXT", {"--", summary, "--", summary, "-E"});
    Write("I.TXT", {"--", start, "--", "x,y", "-E"});
    ASSERT_TRUE(WritePrnFile(Folders(), TPrnKind::Route, "H.TXT", "I.TXT", {.StartGuidance = "北\"口\r\n"}));
    const QStringList lines = Lines("I.PRN");
    ASSERT_EQ(lines.size(), 7);
    EXPECT_THAT(SplitCommaText(lines[1]), ElementsAre("20080102", "1 23", "1,230", "2", " 東\"京", " 横浜",
                                                      "品川，川崎", "pass", "28.8", "warn"));
    EXPECT_THAT(SplitCommaText(lines[2]).mid(14), ElementsAre("map.gif", "北\"口  "));
    EXPECT_THAT(lines.mid(3), ElementsAre("\"--\"", lines[1], "\"x\",\"y\"", "\"-E\""));

    ASSERT_TRUE(WritePrnFile(Folders(), TPrnKind::Route, "H.TXT", "I.TXT", {.PrintMap = false}));
    EXPECT_EQ(SplitCommaText(Lines("I.PRN")[2]).size(), 14);

    Write("I.TXT", {"--", start, "-E"});
    EXPECT_FALSE(WritePrnFile(Folders(), TPrnKind::Route, "H.TXT", "I.TXT"));
    EXPECT_THAT(Lines("I.PRN"), testing::IsEmpty());
}

TEST_F(FilesAndPagesTest, StationPagesLinkDeparturesOnScreenOnly) {
    Sandbox.InstallSuite();
    const TTimetableSource source = WriteCompact(kDepartures);
    EXPECT_THAT(ViewPage(source),
                AllOf(HasSubstr("class=\"hour hourW\" align=\"center\"><SPAN>05<"), HasSubstr(">高尾方面</th>"),
                      HasSubstr("<A HREF=\"http://timetable.invalid/05_07\">"), HasSubstr("<br><U>07</U>"),
                      HasSubstr("\r\n　<BR>　</td>"), Not(HasSubstr("%CSS"))));
    EXPECT_THAT(Page(Folders().InUserData("legend.html")),
                AllOf(HasSubstr("夢　特急"), HasSubstr("無印＝高尾　（時刻に下線があるのは始発列車です。）</font>")));
    EXPECT_THAT(Page(MakePrintablePage(Folders(), source, TPrintType::Pocket)),
                AllOf(HasSubstr("width=\"300\""), HasSubstr("class=\"comment\""), Not(HasSubstr("HREF"))));
}

TEST_F(FilesAndPagesTest, ReplyTextsStayTextAndRowsSurviveAMissingTemplate) {
    const TTimetableSource source = WriteCompact({"5 00 普通 高", "5 10 普通 高", "5 20 \",\"/etc/passwd <b>,%HEADER"});
    EXPECT_THAT(ViewPage(source), AllOf(testing::StartsWith("<table><tr"), HasSubstr("&lt;b&gt;，%HEADER<br>20")));
    EXPECT_EQ(SplitCommaText(Lines("I.PRN")[0]).size(), 6);
    QFile::remove(Folders().InUserData("H.TXT"));
    EXPECT_THROW(MakePrintablePage(Folders(), source), TError);
}

TEST_F(FilesAndPagesTest, BusPagesTellSignsFromTheOffice) {
    Sandbox.InstallSuite();
    Write("H.TXT", {"\"渋谷駅前 土曜\",\"2009/3/5\",\"新橋行き\",\"clBlack,急印＝急行　,clBlack,管轄営業所：渋谷\",1"});
    Write("I.TXT", {"6,\"0,急,05\",\",,\""});
    const TTimetableSource source{TTimetableKind::Bus, "H.TXT", "I.TXT"};
    EXPECT_THAT(ViewPage(source), AllOf(HasSubstr("hour hourS"), HasSubstr("急<br>05"), Not(HasSubstr("HREF"))));
    EXPECT_THAT(Page(MakePrintablePage(Folders(), source)),
                HasSubstr("急印＝急行　</FONT><br><FONT COLOR=\"#000000\">管轄営業所：渋谷</FONT>"));
    // An airport bus ends its legend with the fare, whose yen byte reads back as a backslash.
    Write("H.TXT", {"\"羽田空港 平日\",\"2009/3/5\",\"横浜駅行き\",\"clBlack,　,clBlack,管轄営業所：みなと　,clBlack,"
                    "料金：\\1，400　所要時間：約30分\",1"});
    EXPECT_THAT(Page(MakePrintablePage(Folders(), source)), HasSubstr("料金：&#165;1，400"));
}

TEST_F(FilesAndPagesTest, AirPagesHaveAnchorsLinksAndTheChosenSize) {
    Sandbox.InstallSuite();
    Write("H.TXT", {"羽田,伊丹,2009/3/5,2009/3/1,2009/3/31,1"});
    Write("I.TXT",
          {"SR1,羽田,1081,8:10,伊丹,1157,9:15,b.bmp,http://x/?a=1&b=2", "SR3,羽田,1081,10:00,伊丹,1157,11:05,,"});
    const TTimetableSource source{TTimetableKind::Air, "H.TXT", "I.TXT"};
    EXPECT_THAT(ViewPage(source),
                AllOf(HasSubstr("\"#6_00\"></A><A NAME=\"#7_00\"></A><A NAME=\"#8_00\"></A><SPAN>SR1"),
                      HasSubstr("\"#22_00\"></A><SPAN>SR3"), HasSubstr("invalid/1081,8_10,START\""),
                      HasSubstr("invalid/1157,11_05,REACH\""), HasSubstr("<TH>空席予約</TH>"),
                      HasSubstr("<A HREF=\"http://x/?a=1&b=2\" ><IMG SRC=\"b.bmp\""), HasSubstr("class=\"hourO\"")));
    const std::string large = Page(MakePrintablePage(Folders(), source, TPrintType::A4Large));
    EXPECT_THAT(large, AllOf(HasSubstr("2009/3/1～2009/3/31"), Not(HasSubstr("HREF"))));
    EXPECT_NE(large, Page(MakePrintablePage(Folders(), source, TPrintType::A4Small)));
}

TEST_F(FilesAndPagesTest, StopListIsCutIntoTablesThatFitThePaper) {
    Sandbox.InstallSuite();
    EXPECT_THAT(Page(MakeStopListPage(Folders(), SampleStopList({"own", "normal", "alert"}))),
                AllOf(HasSubstr("駅 0～駅 2の時刻表(2009/3/5)"), HasSubstr("<td class=\"current\"><div>0:00"),
                      HasSubstr("<td class=\"non_target_font\"><div>2:02")));
    const QStringList lines = ReadLinesOrNone(Folders().InProgram("LineTimeTable.PRN"));
    EXPECT_THAT(SplitCommaText(lines[0]).mid(1, 2), ElementsAre("3", "3"));
    EXPECT_EQ(lines[1], "\"\",\"2\",\"1\",\"0\"");
    EXPECT_EQ(lines[5], "\"駅 1\",\"0:01\",\"↓\",\"2:01\"");

    const QString page =
        QString::fromStdString(Page(MakeStopListPage(Folders(), SampleStopList(QStringList(12, "normal"), 21))));
    EXPECT_EQ(page.count("<table"), 4);
    EXPECT_EQ(page.count("page-break-after"), 1);
    EXPECT_FALSE(MakeStopListPage(Folders(), {}));
}

} // namespace
} // namespace norvel
