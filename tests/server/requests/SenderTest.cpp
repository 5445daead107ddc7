#include "server/net/Sender.h"
#include "ServerFixture.h"
#include "server/net/BackgroundJobs.h"

namespace norvel {
namespace {

using testing::ElementsAre;

class SenderTest : public TServerFixture {
protected:
    QString Send(TEndpoint endpoint) {
        return ErrorOf([&] { sender.SendRequest(endpoint, params); });
    }

    TSender sender{session};
    THashString params;
};

TEST_F(SenderTest, ValuesCannotBreakOutOfTheQuery) {
    params = {{"nm", "東 #&x=1\r\n%41+"}, {"history_off", "1"}, {"e", ""}};
    stub.On("bus.cgi", TStubReply::Text("桜木町\n\nend"));
    stub.On("area_match.cgi", TStubReply::Text("1"));
    ASSERT_EQ(Send(TEndpoint::Bus), "");
    EXPECT_THAT(sender.ReplyLines(), ElementsAre("桜木町", "", "end"));
    ASSERT_EQ(Send(TEndpoint::AreaMatch), "");

    const QList<TStubRequest> requests = stub.Requests();
    EXPECT_EQ(requests[0].RequestLine(), "POST /cgi-bin/bus.cgi HTTP/1.0");
    EXPECT_EQ(requests[0].Body, "nm=\x93\x8C #%26x=1%0D%0A%41+&e=");
    EXPECT_EQ(requests[0].Header("User-Agent"), "Mozilla/3.0 (compatible; norvelTarvo)");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[1].RequestLine(), "GET /cgi-bin/area_match.cgi?nm=%93%8C%20%23%26x=1%0D%0A%41+&e= HTTP/1.0");
    EXPECT_THAT(OfflineFiles(), testing::IsEmpty());
}

TEST_F(SenderTest, TriesThreeTimesAndNeverKeepsHalfOrOldReplies) {
    const TStubReply good = TStubReply::Text("whole reply");
    stub.On("time.cgi", {TStubReply{.Status = 500}, good.Dropped(), good, good.Dropped()});
    ASSERT_EQ(Send(TEndpoint::Time), "");
    EXPECT_THAT(sender.ReplyLines(), ElementsAre("whole reply"));
    EXPECT_THROW(sender.SendRequest(TEndpoint::Time, params), TTransportError);
    EXPECT_THAT(sender.ReplyLines(), testing::IsEmpty());
    EXPECT_EQ(stub.Requests().size(), 6);
}

TEST_F(SenderTest, ASilentServerTimesOutAndOnlyHttpIsSpoken) {
    using namespace std::chrono_literals;
    const TServerSession impatient(folders, {}, session.Endpoints(), {20ms, 0ms});
    stub.On("time.cgi", TStubReply::Stall());
    EXPECT_THROW(TSender(impatient).SendRequest(TEndpoint::Time, params), TTransportError);
    EXPECT_THROW(sender.Fetch("file://" + folders.InProgram("norvel.ini")), TTransportError);
}

TEST_F(SenderTest, TheSecondTryGoesDirectAndTheThirdThroughTheProxyAgain) {
    THttpStub proxy;
    proxy.On("time.cgi", {TStubReply{.Status = 502}, TStubReply::Text("by proxy")});
    sender.Proxy = proxy.AsProxy();
    sender.Proxy.User = "me";
    sender.Proxy.Password = "a:%41 b";
    ASSERT_EQ(Send(TEndpoint::Time), "");
    EXPECT_THAT(sender.ReplyLines(), ElementsAre("by proxy"));
    ASSERT_EQ(stub.Requests().size(), 1);
    EXPECT_EQ(stub.Requests()[0].Header("Proxy-Authorization"), "");
    ASSERT_EQ(proxy.Requests().size(), 2);
    EXPECT_EQ(proxy.Requests()[1].RequestLine(), "POST " + stub.Origin().toLatin1() + "/cgi-bin/time.cgi HTTP/1.0");
    EXPECT_EQ(proxy.Requests()[1].Header("Proxy-Authorization"), "Basic " + QByteArray("me:a:%41 b").toBase64());
}

TEST_F(SenderTest, ASearchReplyIsKeptPackedAndReadUnpacked) {
    TStubReply packed = TStubReply::Text("東京").Gzipped();
    stub.On("norikae.cgi", packed);
    ASSERT_EQ(Send(TEndpoint::Norikae), "");
    EXPECT_THAT(sender.ReplyLines(), ElementsAre("東京"));
    const QString name = params.Get("history_file_name");
    EXPECT_EQ(name.size(), 17);
    EXPECT_EQ(ReadFileBytes(OfflineFilePath(folders, name)), packed.Body);

    packed.Body.chop(4);
    stub.On("norikae.cgi", packed);
    EXPECT_EQ(Send(TEndpoint::Norikae), "解凍処理エラー");
    EXPECT_THAT(OfflineFiles(), ElementsAre(name));
}

TEST_F(SenderTest, AMapImageGoesToItsFileByteForByte) {
    const QByteArray image("\x89PNG\r\n\x1A\n\0\xFF", 10);
    stub.On("getMap.cgi", TStubReply{.Body = image, .Headers = {"x-xemo-bound: 1%2C2", "Other: 3"}});
    sender.ImagePath = sandbox.Path("map.png");
    params.Put("fc", "10");
    ASSERT_EQ(Send(TEndpoint::Map), "");
    EXPECT_EQ(ReadFileBytes(sender.ImagePath), image);
    EXPECT_THAT(sender.ReplyLines(), testing::IsEmpty());
    ASSERT_EQ(sender.HeaderLines().size(), 8);
    EXPECT_EQ(sender.HeaderLines()[0], "X-Xemo-Sts=");
    EXPECT_EQ(sender.HeaderLines()[6], "X-Xemo-Bound=1%2C2");

    stub.On("getMap.cgi", TStubReply::Text("案内"));
    params.Put("fc", "21");
    ASSERT_EQ(Send(TEndpoint::Map), "");
    EXPECT_THAT(sender.ReplyLines(), ElementsAre("案内"));
    EXPECT_EQ(ReadFileBytes(sender.ImagePath), image);
}

// Unless it is stopped, a stalled send lasts nine minutes.
TEST_F(SenderTest, AnEventHandlerCanCancelAStalledSend) {
    stub.On("time.cgi", TStubReply::Stall());
    QTimer timer;
    timer.callOnTimeout([&] {
        if (!stub.Requests().isEmpty())
            sender.Cancel();
    });
    timer.start(5);
    EXPECT_EQ(Send(TEndpoint::Time), "中止");
    EXPECT_TRUE(sender.IsCancelled());
    EXPECT_EQ(stub.Requests().size(), 1);
}

TEST_F(SenderTest, BackgroundJobsReportOnTheOwnersThreadAndEndWithTheOwner) {
    stub.On("time.cgi", TStubReply::Stall());
    stub.On("info.cgi", TStubReply::Text("ok"));
    QList<int> results;
    auto jobs = std::make_unique<TBackgroundJobs>();
    for (const TEndpoint endpoint : {TEndpoint::Time, TEndpoint::Info, TEndpoint::Tenki}) {
        jobs->Start(
            [this, endpoint](std::stop_token stop) {
                THashString none;
                return TSender(session, stop).SendRequest(endpoint, none);
            },
            [&](std::optional<int> status) {
                EXPECT_EQ(QThread::currentThread(), qApp->thread());
                results << status.value_or(-1);
            });
    }
    ASSERT_TRUE(WaitUntil([&] { return jobs->RunningCount() == 1 && !stub.Requests("time.cgi").isEmpty(); }));
    jobs.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_THAT(results, testing::UnorderedElementsAre(200, -1));
}

} // namespace
} // namespace norvel
