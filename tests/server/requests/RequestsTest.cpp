#include "ServerFixture.h"
#include "foundation/calendar/Calendar.h"
#include "server/requests/Announce.h"
#include "server/requests/CalendarRequest.h"
#include "server/requests/DownLoad.h"
#include "server/requests/JikoInfo.h"
#include "server/requests/ServerTime.h"
#include "server/requests/Tenki.h"
#include "server/requests/UpdateCheckLine.h"
#include "server/requests/WebPush.h"

namespace norvel {
namespace {

using testing::ElementsAre;
using RequestsTest = TServerFixture;

TStubReply Archive(const QString& name, const QByteArray& content, qsizetype length) {
    TStubReply reply =
        TStubReply::Answer("0", QString("/DATA\nFNAME\t%1\nVER\t20090601\nLENGTH\t%2\n/EOD\n").arg(name).arg(length));
    reply.Body += content;
    return reply;
}

TEST_F(RequestsTest, TheServersDateBecomesTheSessions) {
    stub.On("time.cgi", {TStubReply::Time("20100203", "040506"), TStubReply::Answer("2"), TStubReply::Answer("7"),
                         TStubReply::Time("")});
    const TServerDateTime answer = FetchServerDateTime(session);
    EXPECT_EQ(answer.Status + " " + answer.Date + " " + answer.Time, "0 20100203 040506");
    EXPECT_EQ(LastQuery("time.cgi"), "FC=10&" + kDistribution + "&" + kVersion);
    for (const char* status : {"99", "7", "99"})
        EXPECT_EQ(FetchServerDateTime(session).Status, status);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_EQ(FetchServerDateTime(session, stop.get_token()).Status, "101");
    EXPECT_EQ(session.CurrentDate(), "20100203");
}

TEST_F(RequestsTest, AWrongDateIsMendedOnce) {
    stub.On("info.cgi",
            {TStubReply::Answer("88"), TStubReply::Answer("2", "/INFO\nお知らせ\n/EOI\n"), TStubReply::Answer("88")});
    stub.On("time.cgi", {TStubReply::Time("20100203"), TStubReply::Time("20100204"), TStubReply::Time("")});
    TAnnounce request(session);
    request.Execute();
    EXPECT_THAT(request.GetCgiData().Body, ElementsAre("お知らせ"));
    EXPECT_EQ(LastQuery("info.cgi"), "FC=10&" + Signature("20100203") + "&" + kDistribution + "&" + kVersion);

    EXPECT_EQ(ErrorOf([&] { TAnnounce(session).Execute(); }), "通信エラー(0088)");
    EXPECT_EQ(stub.Requests("info.cgi").size(), 4);
    EXPECT_EQ(ErrorOf([&] { TAnnounce(session).Execute(); }), "通信エラー(0040)");
    EXPECT_EQ(session.CurrentDate(), "20100204");
}

TEST_F(RequestsTest, ADownloadSavesItsTailUntouched) {
    const QByteArray content =
        QByteArray("\x1F\x8B\0\x1A\x7F\r\n/EOD\r\n/DATA\r\nVER\tx\r\n/EOD\r\n", 33).repeated(9000);
    stub.On("other.cgi", Archive("D20.tar.gz", content, content.size()));
    TDownLoad request(session, TDownLoad::ArchiveParams(session, "20", ""));
    request.Url = stub.Origin() + "/other.cgi";
    QList<int> progress;
    request.SetProgressHandler([&](int percent) { progress << percent; });
    request.Execute();
    EXPECT_EQ(LastQuery("other.cgi"), "FC=20&" + Signature() + "&id=20&oldver=&" + kDistribution + "&" + kVersion);
    EXPECT_EQ(request.GetReplyData().Get("VER"), "20090601");
    EXPECT_EQ(request.ArchivePath(), folders.InUserData("D20.tar.gz"));
    EXPECT_TRUE(ReadFileBytes(request.ArchivePath()) == content);
    EXPECT_TRUE(progress.size() > 5 && std::ranges::is_sorted(progress) && progress.last() == 100);
}

TEST_F(RequestsTest, ADownloadWithAnUnsafeNameOrMissingBytesSavesNothing) {
    QList<TStubReply> replies = {Archive("D20.tar.gz", "abc", 4), Archive("D20.tar.gz", "", 0)};
    for (const char* name :
         {"../a.gz", "a\\b.gz", "c:a.gz", "a.tar", "norvel.INI.gz", "L2000001.dat.gz", "...gz", "a\x01.gz"})
        replies << Archive(name, "abc", 3);
    for (const TStubReply& reply : replies) {
        stub.On("download.cgi", reply);
        TDownLoad request(session, TDownLoad::VersionListParams(session));
        request.Execute();
        EXPECT_EQ(request.ArchivePath(), "") << reply.Body.constData();
    }
    EXPECT_THAT(ListFiles(folders.UserData), testing::IsEmpty());
}

TEST_F(RequestsTest, ServiceStatusHasOneRecordPerReportPresent) {
    const QString report =
        "/INFO\nLINE\t根岸線\nCOMPANY\t1\nDATE\t20090501\nTIME\t0815\n/TEXT\n遅れ\n続き\n/EOT\n/TEXT\n再開\n/EOT\n/EOI\n";
    for (const auto& [number, count] : {std::pair{"2000000000", 2u}, {"1", 1u}, {"", 0u}}) {
        stub.On("linestatus.cgi",
                TStubReply::Answer("0", QString("/DATA\nNUMBER\t%1\n/EOD\n").arg(number) + report + report));
        TJikoInfo3 request(session, "東 線");
        request.Execute();
        ASSERT_EQ(request.Records().size(), count);
        for (const JikoRecord& record : request.Records()) {
            ASSERT_EQ(record.Entries.size(), 2u);
            const TJikoEntry& entry = record.Entries[0];
            EXPECT_THAT(
                (QStringList{record.Line, entry.Text, entry.Year, entry.Month, entry.Day, entry.Hour, entry.Minute}),
                ElementsAre("根岸線", "遅れ", "2009", "05", "01", "08", "15"));
        }
    }
    EXPECT_EQ(LastQuery("linestatus.cgi"), "FC=20&" + Signature() + "&line=%93%8C%20%90%FC&" + kDistribution +
                                               "&appver=40&CHAR=1&AN=0&appdate=20090401");
}

TEST_F(RequestsTest, TheMobileLinkNamesTheShownRoute) {
    stub.On("webpush.cgi", TStubReply::Answer("0", "/DATA\nID\tabc\nEXPIRE_DATE\t20090601\n/EOD\n"));
    const std::tuple<THashString, std::optional<int>, QByteArray> cases[] = {
        {{{"FC", "100"}, {"FM", "0"}}, 2, "FC=10&FM=0&WPNM=3&"},
        {{{"FM", "0"}, {"NT", "x"}}, 2, "FM=0&NT=x&FC=10&WPNM=1&"},
        {{}, 2, "FC=10&WPNM=1&"},
        {{}, std::nullopt, "FC=10&"},
    };
    for (const auto& [params, route, query] : cases) {
        TWebPushId request(session, params, route);
        request.Execute();
        EXPECT_EQ(LastQuery("webpush.cgi"), query + kVersion);
        EXPECT_EQ(request.Id() + request.ExpireDate(), "abc20090601");
    }
    stub.On("webpush.cgi", TStubReply::Answer("96"));
    EXPECT_EQ(ErrorOf([&] { TWebPushId(session, {}, 0).Execute(); }), "通信エラー(0096)");
}

TEST_F(RequestsTest, TheForecastHasOneEntryPerClosedDay) {
    stub.On("tenki.cgi", TStubReply::Answer("0", "/DAY\nDATE\t20090501\nWEATHER\t213\nOTHER\t1\n/EODAY\n/DATA\n"
                                                 "/DAY\nDATE\t20090502\nHIGH\t21\n/EODAY\n/DAY\nDATE\t20090503\n"));
    const TTenki forecast = TTenki::RequestForecast(session, "2186");
    EXPECT_EQ(LastQuery("tenki.cgi"), kVersion + "&" + kDistribution + "&" + Signature() + "&FC=20&station=2186");
    EXPECT_THAT(forecast.GetDates(), ElementsAre("20090501", "20090502"));
    EXPECT_EQ(TTenki::GetWeatherText(forecast.GetDayInfo("20090501").Weather), "曇りのち雨");
    EXPECT_EQ(forecast.GetDayInfo("20090502").High, "21");
    EXPECT_EQ(TTenki::GetWeatherText("320"), "雨ときどき");
    for (const char* bad : {"", "010", "150", "106", "1a0", "1000"})
        EXPECT_EQ(TTenki::GetWeatherText(bad), "") << bad;
    EXPECT_EQ(ErrorOf([] { TTenki::ParseReply({"/HEAD", "SC\t0"}); }), "HEADが閉じていません");
}

TEST_F(RequestsTest, TheCalendarIsFetchedMonthlyAndSurvivesErrorReplies) {
    const auto year = [](const char* code, const QString& number) {
        return TStubReply::Answer(code,
                                  "/DATA\nFORMAT\tD76HC\nYEAR\t" + number + "\nMONTH\t1\n1\t4\t0\t1\t元日\n/EOD\n");
    };
    stub.On("calendar.cgi", {year("0", "2009"), year("0", "2008"), year("0", "2010"), year("90", "1999"),
                             TStubReply::Answer("0", "/DATA\nbusy\n/EOD\n")});
    EXPECT_EQ(UpdateCalendar(session, "20090501"), TCalendarUpdate::Requested);
    EXPECT_EQ(LastQuery("calendar.cgi"), kVersion + "&" + kDistribution + "&" + Signature() + "&FC=10&year=2010");
    EXPECT_EQ(UpdateCalendar(session, "20090521"), TCalendarUpdate::Current);
    EXPECT_EQ(RequestCalendarFile(session, "20090610"), 0);
    EXPECT_EQ(stub.Requests().size(), 5);
    for (const char* date : {"20080101", "20090101", "20100101"})
        EXPECT_EQ(TCalendar::Load(folders).GetDayKind(date), TDayKind::Holiday) << date;
}

TEST_F(RequestsTest, TheRevisionCheckComparesPaddedDates) {
    stub.On("norikae.cgi", Fixture("timetable.txt"));
    const auto check = [&](const char* known, bool searchRunning) {
        TUpdateCheckLine line{"77", 3, "1", known, "5", "line", "station"};
        line.CheckTimetable(session, searchRunning);
        return line.ChangedFlag + " " + line.AccessDate;
    };
    EXPECT_EQ(check("20090314", true), " ");
    EXPECT_THAT(stub.Requests(), testing::IsEmpty());
    EXPECT_EQ(check("20090314", false), "0 20090515");
    EXPECT_EQ(check("20080315", false), "1 20090515");
    EXPECT_EQ(LastQuery("norikae.cgi"),
              "api=TimeTable&SF=77&D=5&DW=1&TM=0500&PN=0100&NF=2&" + kSearchBlock + "&" + kVersion);
    EXPECT_THAT(OfflineFiles(), testing::IsEmpty());
}

} // namespace
} // namespace norvel
