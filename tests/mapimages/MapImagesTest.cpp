#include "foundation/model/TrainDoc.h"
#include "maps/images/MapReqControl.h"
#include "maps/ui/images/FrameMapAPI.h"
#include "maps/ui/images/ResultScreenMap.h"
#include "platform/Files.h"
#include "server/net/ServerSession.h"
#include "support/Testing.h"
#include "support/controls/Dialogs.h"
#include "support/http/HttpStub.h"

#include <QBuffer>
#include <QTextBrowser>

namespace norvel {
namespace {

QByteArray Png(QSize size, QColor color = Qt::gray) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QBuffer buffer;
    image.save(&buffer, "png");
    return buffer.data();
}

TStubReply WithBounds(TStubReply reply) {
    reply.Headers << "X-Xemo-Bound: 2000,1000,1000,3000";
    return reply;
}

class MapImages : public testing::Test {
protected:
    const TFolders& Folders() const { return Sandbox.Folders(); }
    TMapReqControl::TDone Done() {
        return [this] { ++DoneCount; };
    }

    /// A map of 1000 x 500 pixels; with the bounds above, a pixel is two units wide.
    TMapFile WriteMap(const QString& name, const QStringList& extent) {
        const TMapFile file{Sandbox.Path(name + ".png"), Sandbox.Path(name + ".gdm")};
        EXPECT_TRUE(WriteFileBytes(file.Image, Png({1000, 500})) && WriteTextLines(file.Extent, extent));
        return file;
    }

    TSandbox Sandbox;
    THttpStub Stub;
    std::unique_ptr<TServerSession> Session = Stub.MakeSession(Sandbox.Folders());
    TTestClock Clock{QDateTime(QDate(2009, 5, 1), QTime(9, 0))};
    TPrintMap Record;
    int DoneCount = 0;
    TMapReqControl Requests{*Session, Clock};
};

TEST_F(MapImages, KeepsOnlyRepliesThatArePictures) {
    Clock.Time = Clock.Time.addDays(1);
    Stub.On("time.cgi", TStubReply::Time("20090503"));
    Stub.Handle("getMap.cgi", [](const TStubRequest& request) {
        return WithBounds({request.Param("scale") == "1" ? QByteArray("busy") : Png({4, 4})});
    });
    ASSERT_TRUE(Requests.RequestStationMaps("149", Done()));
    ASSERT_TRUE(WaitUntil([&] { return DoneCount == 1; }));
    EXPECT_EQ(ListFiles(MapCacheFolder(Folders())), QStringList({"149_0.gdm", "149_0.png", "149_2.gdm", "149_2.png"}));
    EXPECT_EQ(Stub.Requests("getMap.cgi")[0].Query().chopped(1),
              "date=20090503&dcode=" + Session->Sign("20090503").toLatin1() +
                  "&fc=10&st=149&op=png&w=1600&h=1200&scale=");

    EXPECT_FALSE(Requests.RequestStationMaps("../149", Done()));
    EXPECT_FALSE(Requests.RequestPositionMaps("1&st=2", "3", Done()));
    EXPECT_FALSE(Requests.RequestRouteEndMaps({"149", "1", ""}, Done()));
}

TEST_F(MapImages, PlaceFallsBackToAPlainMapAndItsTextReachesThePrint) {
    Stub.Handle("getMap.cgi", [](const TStubRequest& request) {
        const bool plain = request.Param("fc") == "10" && request.Param("st").isEmpty();
        return WithBounds(plain ? TStubReply{Png({4, 4})} : TStubReply::Text("道順" + request.Param("dir")));
    });
    const TMapPlace start{"149", "11", "22", TRouteEnd::Start};
    ASSERT_TRUE(Requests.RequestRouteEndMaps(start, Done()));
    ASSERT_TRUE(WaitUntil([&] { return DoneCount == 1; }));
    EXPECT_EQ(ListFiles(MapCacheFolder(Folders())), QStringList({"149_11_22_s.gdm", "149_11_22_s.png"}));

    TLine first, last;
    first.StationFrom.Ensure().Code = "10900";
    first.StationFrom->VirtualNodeNotes = "家,11,22";
    first.StationTo.Ensure().Code = last.StationFrom.Ensure().Code = "149";
    last.StationTo.Ensure().Code = "10901";
    last.StationTo->VirtualNodeNotes = "店,33,44";
    TRoute route;
    route.LineList = TLineList{{first, last}};
    TTrainDoc result;
    result.RouteList.Ensure().Add(route);

    EXPECT_FALSE(Requests.RequestPrintMaps(result, 0, false, Record, Done()));
    ASSERT_TRUE(Requests.RequestPrintMaps(result, 0, true, Record, Done()));
    ASSERT_TRUE(WaitUntil([&] { return DoneCount == 2; }));
    EXPECT_EQ(Record.Start.Text, "道順s");
    EXPECT_EQ(Record.Goal.Text, "道順g");
    EXPECT_TRUE(Record.Goal.Image.endsWith("Map/Print/149_33_44_g.png"));
    EXPECT_FALSE(QFile::exists(Record.Goal.Image));

    ASSERT_TRUE(Requests.RequestPrintMaps(result, 0, true, Record, Done()));
    Record.SetRoute(result, 1);
    ASSERT_TRUE(WaitUntil([&] { return DoneCount == 3; }));
    EXPECT_EQ(Record.Goal.Text, "");
}

TEST_F(MapImages, FrameTurnsPixelsIntoPositionsOfTheShownMapOnly) {
    using enum TFrameMapAPI::TNearEdge;
    const TMapFile map = WriteMap("a_sato", {"2000\t1000\t1000\t3000\t", "/EOF"});
    TFrameMapAPI frame;
    frame.resize(200, 100);
    const std::tuple<TLatLong, TFrameMapAPI::TNearEdge, TLatLong> cases[] = {
        {{1600, 1800}, ShowMiddle, {1600, 1800}},
        {{1906, 1800}, ShowMiddle, {1900, 1800}},
        {{1908, 1800}, ShowMiddle, {1500, 2000}},
        {{1000, 3000}, StopAtEdge, {1100, 2800}},
    };
    for (const auto& [place, nearEdge, centre] : cases) {
        ASSERT_TRUE(frame.LoadMapImage(map, place, nearEdge));
        EXPECT_EQ(frame.GetCenterPosition(), centre) << place.Latitude;
    }
    QTest::mousePress(&frame, Qt::LeftButton, {}, {50, 50});
    QTest::mouseMove(&frame, {60, 20});
    QTest::mouseRelease(&frame, Qt::LeftButton, {}, {60, 20});
    EXPECT_EQ(frame.GetCenterPosition(), TLatLong(1100, 2780));

    for (const QStringList& extent : {QStringList{"2000\t1000\t1000\t3000\t"}, QStringList{"5\t5\t5\t5\t", "/EOF"}}) {
        ASSERT_TRUE(frame.LoadMapImage(WriteMap("unfinished", extent), TLatLong{1600, 1800}, ShowMiddle));
        EXPECT_FALSE(frame.GetCenterPosition());
    }
}

TEST_F(MapImages, PlaceTextLoadsNothing) {
    const QString secret = Sandbox.Path("secret.png");
    ASSERT_TRUE(WriteFileBytes(secret, Png({100, 100}, Qt::red)));
    TfrmResultScreenMap form({WriteMap("1_2_3_s", {"2\t1\t1\t2\t<img src='" + secret + "'><b>北へ</b>", "/EOF"})}, {});
    form.show();
    auto* guide = form.findChild<QTextBrowser*>();
    EXPECT_TRUE(guide->isVisible() && guide->toPlainText().endsWith("北へ"));
    EXPECT_NE(guide->grab().toImage().pixelColor(50, 50), QColor(Qt::red));

    TfrmResultScreenMap bare({WriteMap("1_2_3_g", {"2\t1\t1\t2\t", "/EOF"})}, {});
    bare.show();
    EXPECT_EQ(bare.width(), 480);
}

} // namespace
} // namespace norvel
