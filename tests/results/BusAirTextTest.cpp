#include "foundation/text/CommaText.h"
#include "foundation/text/TextLines.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "results/print/PrnFile.h"
#include "results/timetable/AirTimetableToText.h"
#include "results/timetable/BusTimetableToText.h"
#include "results/timetable/TimetableToText.h"
#include "support/Sandbox.h"
#include "support/Testing.h"
#include "support/replies/SavedReplies.h"

namespace norvel {
namespace {

using testing::ElementsAre;

/// A weekday block of a route bus: departures "hour minute sign-ids…".
TTrainDoc RouteBus(const QStringList& departures, bool withNotes = true) {
    TTrainDoc document;
    TBusInfo& info = document.BusInfo.Ensure();
    info.Bus = TBus{.Nm = "桜木町駅前"};
    info.Date = TBus{.Data = "20090401"};
    info.Sec = TSec{.Nm = "８系統"};
    TWeek week{.Id = "1"};
    for (const QString& departure : departures) {
        QStringList words = departure.split(' ');
        const QString hour = words.takeFirst();
        const QString minute = words.takeFirst();
        if (week.Times.IsEmpty() || week.Times[week.Times.GetCount() - 1].H != hour)
            week.Times.Add({hour, {}});
        week.Times[week.Times.GetCount() - 1].Mins.Add({minute, words});
    }
    info.Weeks.Add(week);
    if (withNotes) {
        info.Signs.Add(TBus{.Id = "1", .Nm = "急", .Data = "急行"});
        info.Signs.Add(TBus{.Id = "2", .Nm = "深", .Data = "深夜"});
        info.Ofcs.Add(TBus{.Nm = "みなと営業所", .Tel = "045-000-0000"});
    }
    return document;
}

class BusAirText : public testing::Test {
protected:
    QStringList Lines(const QString& name) const { return ReadLinesOrNone(Sandbox.Folders().InUserData(name)); }
    QStringList Heading(const QString& name = "H.TXT") const { return SplitCommaText(Lines(name).value(0)); }

    TSandbox Sandbox;
};

TEST_F(BusAirText, BusGridFillsMissingHoursAndPadsSigns) {
    const TTrainDoc document = RouteBus({"6 05 1 2", "8 15", "8 45 1"});
    const TBusTimetableToText writer(Sandbox.Folders(), "I.TXT", document, "H.TXT");
    writer.WriteGrid("1", TBusReplyKind::Route);
    writer.WriteHeader("1", TBusReplyKind::Route);
    const QStringList grid = Lines("I.TXT");
    ASSERT_EQ(grid.size(), 3);
    const QString empty = QString(",\",,\"");
    EXPECT_EQ(grid[0], "6,\"0,急深,05\"" + empty.repeated(59));
    EXPECT_EQ(grid[1], "07" + empty.repeated(60));
    EXPECT_EQ(grid[2], "8,\"0,　　,15\",\"0,急　,45\"" + empty.repeated(58));
    EXPECT_THAT(Heading(), ElementsAre("桜木町駅前 平日", "20090401", "８系統",
                                       "clBlack,急印＝急行　,clBlack,深印＝深夜　,clBlack,"
                                       "管轄営業所：みなと営業所　045-000-0000",
                                       "2"));
    // Another day kind has no block: an empty grid, and no departure counted.
    writer.WriteGrid("2", TBusReplyKind::Route);
    writer.WriteHeader("2", TBusReplyKind::Route);
    EXPECT_TRUE(Lines("I.TXT").isEmpty());
    EXPECT_EQ(Heading().value(4), "0");
}

TEST_F(BusAirText, BusLegendWithoutNotesAndTheAirportFare) {
    TTrainDoc document = RouteBus({"23 50", "0 10"}, false);
    const TBusTimetableToText writer(Sandbox.Folders(), "I.TXT", document, "H.TXT");
    writer.WriteHeader("1", TBusReplyKind::Section);
    EXPECT_EQ(Heading().value(3), "clBlack,　,clBlack,　");
    writer.WriteGrid("1", TBusReplyKind::Route);
    EXPECT_EQ(Lines("I.TXT").size(), 2); // midnight counts as 24: nothing lies between

    document.BusInfo2.Ensure() = {};
    static_cast<TBusDocument&>(*document.BusInfo2) = *document.BusInfo;
    document.BusInfo2->Bus->Info = TInfo{.Tl1 = "1,200", .Tm1 = "24", .Tm2 = "30"};
    document.BusInfo2->Signs.Add(TBus{.Id = "1", .Nm = "注", .Data = "経由便あり"});
    writer.WriteHeader("1", TBusReplyKind::Airport, "羽田空港", "横浜駅");
    EXPECT_THAT(Heading().mid(0, 4), ElementsAre("横浜駅 平日", "20090401", "羽田空港行き",
                                                 "clBlack,注：経由便あり　,clBlack,　,clBlack,"
                                                 "料金：\\1，200　所要時間：約24～30分"));
    document.BusInfo2->Bus->Info = TInfo{};
    writer.WriteHeader("1", TBusReplyKind::Airport, {}, "横浜駅");
    EXPECT_EQ(Heading().value(2), "");
    EXPECT_TRUE(Heading().value(3).endsWith("料金：　所要時間：約"));
}

TEST_F(BusAirText, BusWriterFailsOnAMissingReplyOrABadHour) {
    const TTrainDoc none;
    const TBusTimetableToText empty(Sandbox.Folders(), "I.TXT", none, "H.TXT");
    EXPECT_THROW(empty.WriteHeader("1", TBusReplyKind::Airport), TError);
    const TTrainDoc bad = RouteBus({"6 05", "x 10"});
    EXPECT_THROW(TBusTimetableToText(Sandbox.Folders(), "I.TXT", bad, "H.TXT").WriteGrid("1", TBusReplyKind::Route),
                 TError);
}

TEST_F(BusAirText, NotesWithBlanksAndQuotesKeepEveryItemOfThePrintedLegend) {
    TTrainDoc document = RouteBus({"6 05 1"}, false);
    document.BusInfo->Signs.Add(TBus{.Id = "1", .Nm = "急", .Data = "急行 \"快速\", 深夜"});
    document.BusInfo->Ofcs.Add(TBus{.Nm = "みなと 営業所", .Tel = "045-000-0000"});
    const TBusTimetableToText writer(Sandbox.Folders(), "I.TXT", document, "H.TXT");
    writer.WriteGrid("1", TBusReplyKind::Route);
    writer.WriteHeader("1", TBusReplyKind::Route);
    ASSERT_TRUE(WritePrnFile(Sandbox.Folders(), TPrnKind::Bus, "H.TXT", "I.TXT"));
    const QStringList heading = SplitCommaText(Lines("I.PRN").value(0));
    ASSERT_EQ(heading.size(), 5);
    EXPECT_THAT(SplitCommaText(heading[3]), ElementsAre("#000000", "急印＝急行　”快速”，　深夜　", "#000000",
                                                        "管轄営業所：みなと　営業所　045-000-0000", ""));
    EXPECT_EQ(heading[4], "1");
}

TTrainDoc Flights(const QStringList& ticketLinks) {
    TTrainDoc document = SavedResult("air");
    TAirCondition& condition = *document.AirCondition;
    condition.ValidityTerm->Add({"to", TDate{"2009", "06", "30", {}}});
    TAirTimeTableData flight = document.AirTimetableDataList->First();
    document.AirTimetableDataList.Ensure() = {};
    for (const QString& link : ticketLinks) {
        flight.AirTicketLink = link;
        document.AirTimetableDataList->Add(flight);
    }
    return document;
}

TEST_F(BusAirText, AirFilesOfferTheSeatInquiryOnlyWhereTheAirlineSellsIt) {
    Sandbox.InstallSuite();
    const TSeatInquiry inquiry{{{"そら航空", "そら", "airline"}}, "http://reserve.example/?"};
    TTrainDoc document = Flights({"ok", "NG"});
    TStationFrom& from = *(*document.AirTimetableDataList)[0].StationFrom;
    from.Date = TDate{"2009", "3", "5", {}};
    from.Time = TTime{{}, "7", "45"};
    const TAirTimetableToText writer(Sandbox.Folders(), "I.TXT", document, "H.TXT", inquiry);
    writer.WriteHeader();
    writer.WriteFlights();
    EXPECT_THAT(Heading(), ElementsAre("羽田空港", "新千歳空港", "2009/5/15", "2009/5/1", "2009/6/30", "1"));
    const QStringList flights = Lines("I.TXT");
    ASSERT_EQ(flights.size(), 2);
    const QStringList first = SplitCommaText(flights[0]);
    EXPECT_THAT(first.mid(0, 7), ElementsAre("そら501便", "羽田空港", "9001", "7:45", "新千歳空港", "9002", "8:00"));
    EXPECT_TRUE(first[7].endsWith("bmp/airline_enable.bmp"));
    EXPECT_EQ(first[8], "http://reserve.example/?DEP=9001&ARR=9002&LINE=%82%BB%82%E7501%95%D6&MONTH=200903"
                        "&DAY1=0&DAY2=5&DEP_T=745&ARR_T=800&REF=TIMETABLE");
    EXPECT_THAT(SplitCommaText(flights[1]).mid(7), ElementsAre("", ""));

    const TTrainDoc closed = Flights({"NG"});
    TAirTimetableToText(Sandbox.Folders(), "I.TXT", closed, "H.TXT", inquiry).WriteHeader();
    EXPECT_EQ(Heading().value(5), "0");
}

} // namespace
} // namespace norvel
