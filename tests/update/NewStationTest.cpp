#include "foundation/startup/Companions.h"
#include "foundation/text/Xango.h"
#include "server/requests/DownLoad.h"
#include "server/ui/AutoDataUpForm.h"
#include "server/ui/DataUpForm.h"
#include "server/update/UpdateOffer.h"
#include "stations/StationData.h"
#include "support/controls/Dialogs.h"
#include "support/localserver/LocalServer.h"
#include "update/UpdateFixture.h"

#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

namespace norvel {
namespace {

constexpr char kNewStation[] = "高輪ゲートウェイ";

/// A later version of the sample with one station more, as the server offers it, and the route finder's data
/// of the sample's own version.
class NewStationTest : public testing::Test {
protected:
    static QString MakeLaterFeed(const QString& folder) {
        QDir().mkpath(folder);
        for (const QString& name : ListFiles(SourcePath("sample")))
            QFile::copy(SourcePath("sample") + '/' + name, folder + '/' + name);
        const auto append = [&](const char* name, const QByteArray& line) {
            EXPECT_TRUE(WriteFileBytes(folder + '/' + name, ReadFileBytes(folder + '/' + name).value() + line));
        };
        append("stops.txt", "takanawa,高輪ゲートウェイ,35.6355,139.7407\n");
        // A station that no train calls at would be left out.
        append("routes.txt", "gateway,jre,高輪ゲートウェイ連絡線,,2,80C241\n");
        append("trips.txt", "gateway,daily,takanawa1,高輪ゲートウェイ,,0,\n");
        append("stop_times.txt", "takanawa1,10:00:00,10:00:00,shinagawa,1\ntakanawa1,10:03:00,10:03:00,takanawa,2\n");
        append("stations.txt", "takanawa,9400,13,\n");
        append("translations.txt", "stops,stop_name,ja-Hrkt,takanawa,たかなわげーとうぇい\n");
        QByteArray info = ReadFileBytes(folder + "/feed_info.txt").value();
        EXPECT_TRUE(WriteFileBytes(folder + "/feed_info.txt", info.replace(",20240316", ",20250601")));
        return folder;
    }

    void SetUp() override {
        sandbox.InstallSuite();
        InstallSampleData(sandbox);
        stations.StartStationLoader();
        ASSERT_EQ(stations.WaitForLoaders(), TLoadState::Finished);
        ASSERT_EQ(stations.GetStationCode(kNewStation), "");
    }

    TSandbox sandbox;
    const TFolders& folders = sandbox.Folders();
    TLocalServer server{sandbox, TLocalServer::kUsualTime, MakeLaterFeed(sandbox.Path("feed"))};
    TServerSession session{folders, TSettings()};
    TStationData stations{folders.UserData};
};

TEST_F(NewStationTest, TheDataUpdateFormInstallsItAndItCanBeSearchedAtOnce) {
    TDownLoad versions(session, TDownLoad::VersionListParams(session));
    versions.Execute();
    const TDataOffer offer = CompareDataVersions(versions.GetReplyData(), ReadDataVersions(folders));
    ASSERT_EQ(offer.DownloadList.GetKeyAt(0), "Z0");

    TDataUpForm form(session, stations, TOpener(), false);
    form.DownloadList = offer.DownloadList;
    form.ServerDates = offer.ServerDates;
    QSignalSpy installed(&form, &TDataUpForm::Installed);
    QSignalSpy reloaded(&stations, &TStationData::StationsChanged);
    QList<int> progress;
    auto* bar = form.findChild<QProgressBar*>("pbrUpDate");
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) { progress << value; });
    form.show();
    TMessageRecorder messages;
    form.findChild<QPushButton*>("UDDwonload")->click();

    EXPECT_THAT(messages.Texts(), testing::ElementsAre("ダウンロードを完了しました。"));
    EXPECT_EQ(installed.count(), 1);
    EXPECT_EQ(stations.GetStationCode(kNewStation), "9400");
    EXPECT_EQ(ReadInstalledVersion(folders, "20").Text(), "20250601,00");
    EXPECT_EQ(ReadInstalledVersion(folders, "Z0").Text(), "20250601,00");
    EXPECT_TRUE(progress.contains(100));
    EXPECT_TRUE(std::ranges::any_of(progress, [](int value) { return value > 0 && value < 100; }));
    EXPECT_FALSE(form.isVisible());
}

TEST_F(NewStationTest, TheDownloaderFetchesItAndTheRouteFinderInstallsIt) {
    TSingleInstance routeFinder("norvel_Main_Mutex");
    TMessageListener listener(kRouteFinderProgram.Channel);
    QSignalSpy received(&listener, &TMessageListener::Received);
    QProcess datafetch;
    datafetch.start(folders.InProgram("datafetch"), {Txango::Encipher(TLocalServer::kUsualDate)});
    ASSERT_TRUE(datafetch.waitForFinished(60'000));
    ASSERT_TRUE(WaitUntil([&] { return received.count() > 0; }));
    EXPECT_EQ(received.first().first().value<TProgramMessage>().Number, WM_NORVEL_DATAREADY);
    EXPECT_EQ(stations.GetStationCode(kNewStation), "");

    TAutoDataUpForm form(folders, stations, TLocalServer::kUsualDate);
    form.show();
    TMessageRecorder messages;
    auto* start = form.findChild<QPushButton*>("btnStart");
    start->click();
    EXPECT_THAT(messages.Texts(), testing::IsEmpty());
    EXPECT_EQ(form.findChild<QLabel*>("lblMsg1")->text(), "データのアップデートが終了しました");
    EXPECT_EQ(stations.GetStationCode(kNewStation), "9400");
    EXPECT_EQ(ReadInstalledVersion(folders, "20").Text(), "20250601,00");
    EXPECT_FALSE(QFileInfo::exists(folders.InUserData("datafetch")));
}

} // namespace
} // namespace norvel
