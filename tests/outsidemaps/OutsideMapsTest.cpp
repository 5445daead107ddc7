#include "maps/outside/OutsideMaps.h"
#include "foundation/model/Route.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/text/Xango.h"
#include "maps/outside/MapTexts.h"
#include "platform/Registry.h"
#include "server/net/ServerSession.h"
#include "stations/db/Schema.h"
#include "stations/db/TableWriter.h"
#include "support/Testing.h"
#include "support/stations/StationFixture.h"

#include <QSignalSpy>

namespace norvel {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr char kStartFailure[] =
    "連携先地図ソフトの起動に失敗しました。\r\n「オプション」の「連携機能」をご確認ください。";
const TMapPoint kPoint = *TMapPoint::Parse("StCode=100001&Lat=12844805&Lon=50274000");

TLine Leg(const QString& group, const QString& name, const QStringList& codes) {
    TLine leg{.GroupId = group, .LineName = name, .RailKind = "JR"};
    leg.StationFrom.Ensure().Code = codes.first();
    leg.StationFrom->StationName = "駅" + codes.first();
    leg.StationTo.Ensure().Code = codes.last();
    leg.StationTo->StationName = "駅" + codes.last();
    for (const QString& code : codes.mid(1, codes.size() - 2))
        leg.LineTransitInfoList.Ensure().Add({code == "1003" ? "skip" : "stop", TStation{code, "駅" + code}});
    return leg;
}

/// Stations 1001 to 1005 lie on a line at 35°0'n"; every outside program is a recorder.
class OutsideMaps : public testing::Test {
protected:
    OutsideMaps() {
        Sandbox.InstallSuite();
        TTableRows positions;
        for (int n = 1; n <= 5; ++n)
            positions.push_back({1000 + n, 12'600'000 + n * 100, 50'040'000});
        WriteTable(Stations.Database(), "D6000000", positions);
        Route.Time = TTime{.Hour = "0", .Minute = "25"};
        Route.Fare = "1200";
        Route.ExceptCommuterFare = "200";
        Route.LineList.Ensure().Add(Leg("1", "本\"線,", {"1001", "1002", "1003", "1004"}));
        Route.LineList->Add(Leg("2", "徒歩", {"1004", "1005"}));
    }

    void Register(const QString& key, const QString& name, const QString& value) {
        ASSERT_TRUE(TRegistry::Standard().WriteString(key, name, value));
    }

    void InstallPrograms() {
        for (const char* name : {"inv", "zis", "mapfan", "pindle"})
            Sandbox.InstallRecorder(Sandbox.Path(name));
        Sandbox.InstallRecorder(Folders.InProgram("PindleOLE"));
        Register("HKEY_CLASSES_ROOT\\CLSID\\{21486FE3-D5F1-498E-9F88-39C29EE3E07E}\\ProgID", "@", "Navi.AppCoope");
        Register("HKEY_CLASSES_ROOT\\Navi.AppCoope", "Server", Sandbox.Path("inv"));
        Register("HKEY_LOCAL_MACHINE\\SOFTWARE\\ALPS\\RDW50", "inifile", "atlas.ini");
        Register("HKEY_LOCAL_MACHINE\\SOFTWARE\\ALPS\\RDW50", "AppPath", "/opt/atlas");
        Register("HKEY_CLASSES_ROOT\\.mps", "@", "Alps.Script");
        Register("HKEY_LOCAL_MACHINE\\Software\\Pindle Explorer\\Version 4.1.0\\Pindle\\App", "exe", "pindle");
        Register("HKEY_CURRENT_USER\\Software\\ZENRIN\\EMAPZ\\InstallInfo", "Directory", Sandbox.Path("zis"));
        Register("HKEY_CURRENT_USER\\Software\\ZENRIN\\EMAPZ\\InstallInfo", "Version", "7");
        Register("HKEY_CLASSES_ROOT\\CLSID\\{5DF26BEB-BD13-423D-AC71-36FAA4CDF8E1}", "Server", Sandbox.Path("mapfan"));
        Detect();
    }

    void Detect() {
        QSignalSpy detected(&Maps, &TOutsideMaps::Detected);
        Maps.DetectInstalledMapPrograms();
        ASSERT_TRUE(WaitUntil([&] { return !detected.isEmpty(); }));
    }

    TOutsideMaps& Using(const QString& kind) {
        Settings.Update([&](TSettings& settings) { settings.CMap = settings.RMap = kind; });
        return Maps;
    }

    QStringList LastRun(const QString& recorder) {
        EXPECT_TRUE(WaitUntil([&] { return !Sandbox.RecordedRuns(recorder).isEmpty(); }));
        return Sandbox.RecordedRuns(recorder).last();
    }

    QStringList Lines(const QString& path) const { return ReadTextLines(path).value(); }

    TSandbox Sandbox;
    const TFolders& Folders = Sandbox.Folders();
    const QString CsvFolder = Folders.UserData + "/ZenrinCsv/";
    TStationFixture Stations;
    TSettingsStore Settings{Folders};
    TServerSession Session{Folders, {}};
    TRecordingOpener Opener;
    QStringList Told;
    TOutsideMaps Maps{Settings, Stations.Data(), Session, Opener,
                      [this](const TMapMessage& message) { Told << message.Text; }};
    TRoute Route;
};

} // namespace

TEST_F(OutsideMaps, WithNoneInstalledEachKindSaysSo) {
    Detect();
    for (const char* kind : {kInvMap, kAtlasMap, kPindleMap, kZenrinMap, kMapFan}) {
        EXPECT_FALSE(Maps.Programs().IsMapProgramInstalled(kind));
        Using(kind).LaunchOutsideMap("1001");
        EXPECT_THAT(std::exchange(Told, {}), ElementsAre(kStartFailure)) << kind;
    }
    Using("").LaunchOutsideMap("1001&oem=a&media=b");
    EXPECT_THAT(Opener.Opened.value(0).toStdString(), testing::EndsWith("ST=1001&oem=a&media=b"));
    EXPECT_FALSE(Maps.HasRouteMapProgram());
}

TEST_F(OutsideMaps, EachProgramGetsThePlace) {
    Using("1");
    InstallPrograms();
    EXPECT_EQ(Settings.Get().CMap + Settings.Get().RMap, "ATLINV");

    Using(kInvMap).LaunchOutsideMap("1001&oem=none");
    EXPECT_THAT(Lines(CsvFolder + "map.csv"),
                ElementsAre("its-moNaviImportCSV,1.0,0,0,0,1", "500400.00,126001.00,交通,地図,東京"));
    EXPECT_THAT(LastRun("inv"), ElementsAre("StartApp", " 8 \"" + CsvFolder + "\" h 0 0"));
    Using(kAtlasMap).LaunchOutsideMap({}, kPoint);
    EXPECT_THAT(Lines(Opener.Opened.value(0)), Contains("pos=\"35/40/48.05,139/39/0.00\""));
    Using(kPindleMap).LaunchOutsideMap("1001");
    EXPECT_THAT(LastRun("PindleOLE"), ElementsAre("pindle_map.mps", "410"));
    Using(kZenrinMap).LaunchOutsideMap({}, kPoint);
    EXPECT_THAT(LastRun("zis"), ElementsAre("1", "502740,128448.04", "3", "1", "NULL", "1"));
    Using(kMapFan).LaunchOutsideMap({}, kPoint);
    EXPECT_THAT(LastRun("mapfan"), ElementsAre("CallMap", "128701440", "32882700", "3125"));
    EXPECT_THAT(Told, ElementsAre());

    Maps.LaunchOutsideMap("1010");
    Maps.LaunchOutsideMap({}, TMapPoint::Parse("Lon=50274000"));
    QFile::remove(Folders.InProgram("geolink"));
    Maps.LaunchOutsideMap("1001");
    EXPECT_THAT(Told,
                ElementsAre("緯度経度がサポートされていない駅のため、\r\n地図が表示できません。",
                            "緯度経度がサポートされていない範囲のため、\r\n地図が表示できません。", kStartFailure));
}

TEST_F(OutsideMaps, ScriptDrawsThePassSectionAndTheTransfer) {
    InstallPrograms();
    TCommuterSectionInfo& pass = Route.LineList->GetItem(0).CommuterSectionInfo.Ensure();
    pass.Add({{{"1002"}}, true});
    pass.Add({{{"1003"}}, false});
    Using(kAtlasMap).ExportRoute({Route, true});
    const QStringList script = Lines(Opener.Opened.value(0));
    EXPECT_EQ(script.value(1), R"(message str="所要時間 25分\n乗り換え回数 1回\n料金 200円";)");
    EXPECT_EQ(script.filter(QRegularExpression("^gid")).join("").remove("gid=").remove('"'), "1020101365321");
    EXPECT_THAT(script.join('|').toStdString(),
                HasSubstr(R"(line|gid="10"|pos="35/0/3.00,139/0/0.00,35/0/4.00,139/0/0.00"||str=""|info="本”線,";|)"));

    Maps.ExportRoute({Route, false, "2"});
    EXPECT_EQ(Lines(Opener.Opened.value(1)).filter(QRegularExpression("^gid")).join("").remove("gid=").remove('"'),
              "2131");

    Route.LineList->GetItem(1).StationTo->VirtualNodeNotes = "place,1,1";
    Maps.ExportRoute({Route});
    EXPECT_THAT(Told, ElementsAre("緯度経度がサポートされていない範囲を含むため、\r\n表示できません。"));
    EXPECT_EQ(Opener.Opened.size(), 2);
}

// A walk at the end of a route is part of the ride before it and shares its group: the walk's own link draws the
// walk, and the whole route changes to it as before.
TEST_F(OutsideMaps, AWalkOfTheRideBeforeItIsDrawnByItsLink) {
    InstallPrograms();
    const auto groups = [&] {
        return Lines(Opener.Opened.last()).filter(QRegularExpression("^gid")).join("").remove("gid=").remove('"');
    };
    Using(kAtlasMap).ExportRoute({Route});
    const QString apart = groups();
    Route.LineList->GetItem(1).GroupId = "1";
    Maps.ExportRoute({Route});
    EXPECT_EQ(groups(), apart);
    Maps.ExportRoute({Route, false, "1"});
    EXPECT_EQ(groups(), "2131");
}

TEST_F(OutsideMaps, CsvHasAFilePerLegAndEscapedReports) {
    InstallPrograms();
    TLine& first = Route.LineList->GetItem(0);
    first.TrafficInfo = QStringList{"7"};
    first.LineTransitInfoList->GetItem(0).Station->Code = "1010";
    TTrafficInfoList reports;
    reports.Add({"7", "本線", TInfoDetailList{{{"202506110905", "<script>遅れ"}}}});
    Route.TrafficInfoNotice.Ensure().Add(reports);
    Using(kInvMap).ExportRoute({Route});

    EXPECT_THAT(Told,
                ElementsAre("緯度経度がサポートされていない駅を含むため、\r\n表示がうまく行われない場合があります。"));
    EXPECT_THAT(LastRun("inv"), Contains(" 8 \"" + CsvFolder + "\" k 0 0"));
    EXPECT_THAT(
        Lines(CsvFolder + "いつもNAVI_2.csv"),
        ElementsAre("its-moNaviImportCSV,1.0,2,0,0,1,1,0/0/204",
                    "500400.00,126004.00,,,駅1004,乗り換え駅,,,,,,,,,,,,153/0/51,0/0/0,255/255/255,153/0/51,18,1,",
                    "500400.00,126005.00,,,駅1005,下車駅,,,,,,,,,,,,255/51/102,0/0/0,255/255/255,255/51/102,18,1,"));
    EXPECT_EQ(Lines(CsvFolder + "いつもNAVI_jiko.csv").filter(",本”線，運行情報,").size(), 2);
    EXPECT_THAT(Lines(CsvFolder + "unkou/unkou_1.html"),
                testing::IsSupersetOf({"2025/06/11 09:05 本線<br>", "&lt;script&gt;遅れ<br>"}));
}

TEST_F(OutsideMaps, ListFileReplacesTheBuiltInPrograms) {
    ASSERT_TRUE(WriteEncipheredLines(Folders.InProgram("MapConfig.txt"),
                                     {"ATL,Atlas,true,FALSE,9", "INV,Atlas,true,true,1", "XYZ,X,true,true,1",
                                      "KVQ,K,yes,true,1", "MFN,M,true,true,-1", "ZIS,\"Z 7\",true,true,2"}));
    const auto table = TMapProgramTable::LoadMapProgramTable(Folders);
    EXPECT_THAT(table.Rows(),
                ElementsAre(testing::Field(&TMapInfo::Name, "Z 7"), testing::Field(&TMapInfo::Code, "ATL")));
    EXPECT_EQ(DmsToSeconds("139/38/44.5"), "502724.5");
    EXPECT_EQ(DmsToSeconds("35/40"), "");
}

} // namespace norvel
