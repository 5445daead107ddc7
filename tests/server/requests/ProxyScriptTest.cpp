#include "ServerFixture.h"
#include "server/pac/AutoProxy.h"
#include "server/pac/PacScript.h"

namespace norvel {
namespace {

using ProxyScriptTest = TServerFixture;

std::optional<QString> RunBody(const QString& body, std::chrono::milliseconds limit = std::chrono::minutes(1)) {
    return FindProxyFromPacScript("function FindProxyForURL(url, host) {\n" + body + "\n} // end", "a.example.x",
                                  limit);
}

TEST(PacScript, OffersTheUsualHelpers) {
    // Thursday, 14 May 2009, 16:30:10.
    const QString clock =
        "var Real = Date; Date = function () { return new Real(2009, 4, 14, 16, 30, 10); }; // http://x/\n";
    const std::pair<const char*, bool> cases[] = {
        {"shExpMatch(host, '*.x')", true},
        {"shExpMatch(host, 'a?example.*')", true},
        {"shExpMatch(host, 'example')", false},
        {"shExpMatch('aXb', 'a.b')", false},
        {"dnsDomainLevels(host) == 2", true},
        {"dnsDomainIs(host, '.x')", false},
        {"weekdayRange('MON', 'FRI') && weekdayRange('THU')", true},
        {"weekdayRange('WED', 'MON') || weekdayRange('WED') || weekdayRange('x', 'SAT')", false},
        {"timeRange(9, 17) && timeRange(16) && timeRange(9, 0, 16, 30)", true},
        {"timeRange(9, 16) || timeRange(9, 0, 0, 16, 30, 9) || timeRange()", false},
        {"dateRange(14) && dateRange('MAY', 2009) && dateRange(14, 'MAY', 2009) && dateRange(1, 20)", true},
        {"dateRange(20, 'APR', 1, 'JUN') && dateRange(31, 'DEC', 2008, 14, 'MAY', 2009)", true},
        {"dateRange('JUN', 'APR') || dateRange(15, 'MAY') || dateRange('XXX', 'DEC') || dateRange()", false},
        {"typeof XMLHttpRequest == 'undefined' && typeof Qt == 'undefined'", true},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(RunBody(clock + "return String(" + expression + ");"), expected ? "true" : "false") << expression;
}

TEST(PacScript, AFaultyOrEndlessScriptHasNoAnswer) {
    for (const char* body : {"return (", "throw 'PROXY a:1';", "return;"})
        EXPECT_EQ(RunBody(body), std::nullopt) << body;
    EXPECT_EQ(RunBody("for (;;) try { for (;;); } catch (e) {}", std::chrono::milliseconds(20)), std::nullopt);
}

TEST_F(ProxyScriptTest, TheScriptIsFetchedOrReadAndAskedAboutOurServer) {
    stub.On("wpad.dat", TStubReply::Text("function FindProxyForURL(u, h) { return 'PROXY ' + h + ':1'; }"));
    EXPECT_EQ(DetectAutoProxy(session, stub.Origin() + "/wpad.dat"), "PROXY 127.0.0.1:1");
    EXPECT_EQ(DetectAutoProxy(session, "file://" + folders.InProgram("proxy.pac")), "PROXY 127.0.0.1:1");
    EXPECT_EQ(DetectAutoProxy(session, stub.Origin() + "/gone.dat"), "DIRECT");
    EXPECT_EQ(DetectAutoProxy(session, QString()), "DIRECT");
}

TEST_F(ProxyScriptTest, TheFirstProxyThatAnswersWinsEvenAfterADirectEntry) {
    THttpStub broken;
    THttpStub working;
    stub.On("time.cgi", TStubReply::Time("20100101"));
    working.On("time.cgi", TStubReply::Time("20100202"));
    const QString list = QString("DIRECT; PROXY 127.0.0.1:%1").arg(broken.Port());
    EXPECT_EQ(FetchServerTimeViaProxyList(session, list).Date, "20100101");
    EXPECT_FALSE(session.Proxy().InUse);
    EXPECT_EQ(
        FetchServerTimeViaProxyList(session, list + QString("; PROXY 127.0.0.1:%1; DIRECT").arg(working.Port())).Date,
        "20100202");
    EXPECT_EQ(session.Proxy(), working.AsProxy());
}

TEST_F(ProxyScriptTest, TheDesktopsProxyCountsOnlyWhenTheUserFollowsIt) {
    THttpStub proxy;
    stub.On("time.cgi", TStubReply::Time("20100101"));
    proxy.On("time.cgi", TStubReply::Time("20100202"));
    qputenv("http_proxy", proxy.Origin().toLatin1());
    EXPECT_EQ(ConnectToServer(session, false).Date, "20100101");
    EXPECT_EQ(ConnectToServer(session, true).Date, "20100202");
    qunsetenv("http_proxy");

    session.ApplySettings({.IEOption = true});
    EXPECT_TRUE(session.Proxy().InUse);
    session.ApplySettings({});
    EXPECT_FALSE(session.Proxy().InUse);
}

} // namespace
} // namespace norvel
