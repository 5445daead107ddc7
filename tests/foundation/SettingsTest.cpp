#include "foundation/settings/Endpoints.h"
#include "foundation/settings/SettingsFile.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/settings/WindowPlacement.h"
#include "foundation/text/Xango.h"
#include "platform/Files.h"
#include "support/Testing.h"

namespace norvel {
namespace {

class SettingsTest : public testing::Test {
protected:
    void Store(const TSettingValues& values) { ASSERT_TRUE(WriteSettings(folders, values)); }

    TSandbox sandbox;
    const TFolders& folders = sandbox.Folders();
};

TEST_F(SettingsTest, ANewUserGetsDefaultsAndStoredStartupSwitches) {
    Store({{"STD", "0"}});
    EXPECT_EQ(LoadSettings(folders), TSettings{.STD = false});
    EXPECT_EQ(ReadSetting(folders, "STE") + ReadSetting(folders, "STD"), "10");
}

TEST_F(SettingsTest, ADamagedFileIsKeptBesideItAndWhatCanBeReadIsUsed) {
    const QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7));
    const QString path = GetSettingsPath(folders);
    const QString kept = folders.InUserData("norvel-damaged-20260304-050607.ini");
    const std::pair<const char*, QByteArray> sound[] = {
        {"written", "[norvelTarvo]\r\nMode=1\r\nAddress=proxy\r\n"},
        {"edited", "\xEF\xBB\xBF; mine\n[norvelTarvo]\n\nMode=1\tAddress=proxy\n"},
    };
    for (const auto& [name, bytes] : sound) {
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        EXPECT_EQ(KeepDamagedSettings(folders, now), "") << name;
    }
    EXPECT_EQ(KeepDamagedSettings(TFolders{folders.Program, folders.UserData + "/none"}, now), "");
    EXPECT_FALSE(QFile::exists(kept));

    const QByteArray damaged = "[norvelTarvo]\r\nMode=1\r\n\x01\xFF\x80noise\x02\r\nAddress=proxy\r\n";
    ASSERT_TRUE(WriteFileBytes(path, damaged));
    const QString message = KeepDamagedSettings(folders, now);
    EXPECT_THAT(message.toStdString(), testing::HasSubstr("norvel.ini"));
    EXPECT_THAT(message.toStdString(), testing::HasSubstr(kept.toStdString()));
    EXPECT_EQ(ReadFileBytes(kept), damaged);
    EXPECT_EQ(QFile::permissions(kept) & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_EQ(ReadFileBytes(path), "[norvelTarvo]\r\nMode=1\r\nAddress=proxy\r\n") << "what can be read stays";
    EXPECT_EQ(ReadSettings(folders).Address, "proxy");
    EXPECT_EQ(KeepDamagedSettings(folders, now.addSecs(1)), "") << "told once";

    // One that its owner made read-only is read around its damage and left as it is, and each start says why.
    ASSERT_TRUE(QFile::remove(kept) && WriteFileBytes(path, damaged));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser));
    for (const int start : {0, 1}) {
        EXPECT_EQ(KeepDamagedSettings(folders, now.addSecs(start)),
                  "設定ファイル（norvel.ini）が壊れていました。読み出せた設定を使います。\r\n"
                  "修復できなかったため、そのままにしてあります。\r\n\r\n" +
                      QDir::toNativeSeparators(path) + "\r\n書き込みが禁止されています");
        EXPECT_EQ(ReadFileBytes(path), damaged);
        EXPECT_FALSE(QFile::permissions(path) & QFile::WriteOwner);
        EXPECT_EQ(ListFiles(folders.UserData, "norvel-damaged-*"), QStringList()) << "no copy beside it";
    }
    EXPECT_EQ(ReadSettings(folders).Address, "proxy");
}

TEST_F(SettingsTest, EachKeyHasItsOwnRuleForOddValues) {
    Store({{"Mode", "7"},
           {"Transfer", "x"},
           {"Port", "abc"},
           {"Proxy", "1"},
           {"Address", "proxy"},
           {"NorikaeChk", "2"},
           {"PrintMap", "no"},
           {"MAPI", "yes"},
           {"SPath", "yes"},
           {"DfRange", "abc"},
           {"Map", "1"},
           {"Map2", "2"},
           {"RMap", "NRV"},
           {"Output", "9"},
           {"NOWVALUE", "15"},
           {"VStCode1", "12"},
           {"VStCode2", "800000002"}});
    TSettings settings = ReadSettings(folders);
    EXPECT_EQ(settings, (TSettings{.Mode = TTimeKind::LastTrain,
                                   .NorikaeChk = false,
                                   .Output = 9,
                                   .NowValue = 15,
                                   .Proxy = true,
                                   .Address = "proxy",
                                   .Mapi = false,
                                   .CMap = "1",
                                   .RMap = "NRV",
                                   .SPath = true,
                                   .DfRange = 3}));
    EXPECT_EQ(settings.RouteCount(), 3);
    EXPECT_EQ(settings.NowHint(), "現時刻から 15 分後に設定");
    EXPECT_EQ(settings.ManualProxy(), (TProxy{.InUse = true, .Host = "proxy", .Port = "0"}));
    settings.IEOption = true;
    EXPECT_FALSE(settings.ManualProxy().InUse);
    EXPECT_THAT(ReadLastStations(folders).Vias, testing::ElementsAre("12", "", "", ""));
}

TEST_F(SettingsTest, AppliedOptionsComeBackAndThePasswordStaysPrivate) {
    ASSERT_TRUE(WriteFileBytes(GetSettingsPath(folders), "[LineMap]\r\nZoom=2\r\n"));
    const TSettings changed{.Mode = TTimeKind::Arrival,
                            .Priority = 2,
                            .Air = "JAL",
                            .Express = 1,
                            .Transfer = 3,
                            .Pass = true,
                            .NorikaeChk = false,
                            .Notation = 1,
                            .Output = 4,
                            .Reserved = true,
                            .Suggest = false,
                            .NowValue = 5,
                            .IEOption = true,
                            .Proxy = true,
                            .Address = "p",
                            .Port = "8080",
                            .User = "u",
                            .Password = "sesame",
                            .Gzip = false,
                            .Live = true,
                            .LiveData = 2,
                            .Mapi = false,
                            .CMap = "NRV",
                            .RMap = "MFN",
                            .TextReduce = true,
                            .PrintMap = false,
                            .STE = false,
                            .TaskBar = false,
                            .STD = false,
                            .STT = false,
                            .STWE = false,
                            .PainSize = 125};
    TSettingsStore store(folders);
    QSignalSpy changes(&store, &TSettingsStore::Changed);
    ASSERT_TRUE(store.Apply(changed));
    store.Set(changed);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(ReadSettings(folders), changed);

    const QString path = GetSettingsPath(folders);
    EXPECT_EQ(ReadIniSectionValue("LineMap", path, "Zoom"), "2");
    EXPECT_FALSE(ReadFileBytes(path)->contains("sesame"));
    EXPECT_FALSE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther));
}

TEST_F(SettingsTest, OptionsThatCannotBeWrittenDoNotTakeEffect) {
    ASSERT_TRUE(QDir().mkdir(GetSettingsPath(folders)));
    TSettingsStore store(folders);
    EXPECT_FALSE(store.Apply({.PainSize = 150}));
    EXPECT_EQ(store.Get().PainSize, 100);
}

TEST(WindowPlacementTest, AStoredPlaceKeepsTheWindowWithinTheWorkArea) {
    const QRect area(0, 30, 1600, 970);
    const struct {
        QString Left, Top;
        QSize Size;
        QPoint Expected;
    } cases[] = {
        {"100", "200", {300, 300}, {100, 200}},   // as stored
        {"1444", "854", {311, 291}, {1289, 709}}, // kept from a larger screen: pulled back over both edges
        {"-500", "0", {300, 300}, {0, 30}},       // off the near edges
        {"5000", "5000", {300, 300}, {800, 485}}, // beyond the area: mid-screen
        {"-40", "-20", {1700, 1000}, {-40, -20}}, // larger than the area: left alone
        {"", "x", {400, 300}, {600, 335}},        // no number: centred
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceWindow(c.Left, c.Top, c.Size, area), c.Expected)
            << c.Left.toStdString() << ',' << c.Top.toStdString();
    EXPECT_EQ(KeepInWorkArea(QRect(1500, 900, 311, 291), area), QRect(1289, 709, 311, 291));
}

TEST(WindowPlacementTest, AWindowOpensBesideItsOwnerOrOverItWithinTheWorkArea) {
    const QRect area(0, 30, 1600, 970);
    const QMargins none;
    const QMargins frame(1, 20, 1, 1);
    const struct {
        QRect Owner;
        QMargins Frame;
        QSize Size;
        QRect Expected; ///< the frame
    } cases[] = {
        {{100, 100, 800, 600}, none, {400, 400}, {900, 100, 400, 400}},   // room to the right
        {{700, 200, 800, 600}, none, {400, 400}, {900, 300, 400, 400}},   // no room: centred over the owner
        {{0, 30, 1600, 970}, none, {400, 400}, {600, 315, 400, 400}},     // a maximized owner
        {{1400, 800, 800, 600}, none, {400, 400}, {1200, 600, 400, 400}}, // owner hanging off the screen: kept inside
        // The frame counts: 400 fit beside the owner, but not 402 with its borders.
        {{400, 200, 800, 621}, frame, {400, 600}, {599, 200, 402, 621}},
        {{0, 30, 1198, 621}, frame, {400, 600}, {1198, 30, 402, 621}},
        // Larger than the area: as large as the area, down to the least size.
        {{0, 30, 1600, 1200}, none, {400, 1200}, {600, 30, 400, 970}},
        {{0, 30, 800, 600}, frame, {1700, 400}, {0, 119, 1600, 421}},
        {{0, 30, 800, 600}, none, {400, 1000}, {800, 30, 400, 970}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlaceBeside(c.Owner, c.Frame, c.Size, {100, 100}, area), c.Expected)
            << c.Owner.x() << ',' << c.Owner.y() << ' ' << c.Size.width() << 'x' << c.Size.height();
    }
    // A least size that the area cannot hold: the window begins at the area's top left corner.
    EXPECT_EQ(PlaceBeside({700, 200, 800, 600}, none, {400, 1200}, {400, 1100}, area), QRect(900, 30, 400, 1100));
    EXPECT_EQ(PlaceBeside({100, 100, 800, 600}, none, {2000, 400}, {1700, 400}, area), QRect(0, 200, 1700, 400));
}

TEST_F(SettingsTest, TheWindowKeysCountOnlyAfterAFirstClose) {
    const QRect area(0, 0, 1280, 1000);
    Store({{"Width", "900"}, {"Left", "5000"}, {"SpaLeft", "150"}, {"WindowState", "2"}});
    EXPECT_EQ(ReadMainWindowLayout(folders, area, area.size(), 20).Window.Bounds, QRect(240, 200, 800, 600));
    Store({{"SplitterTop", "0"}});
    const TMainWindowLayout layout = ReadMainWindowLayout(folders, area, area.size(), 20);
    // Mid-screen, then moved in so that the window ends at the right edge.
    EXPECT_EQ(layout.Window.Bounds, QRect(380, 200, 900, 600));
    EXPECT_TRUE(layout.Window.Maximized);
    EXPECT_EQ(layout.SpaLeft, 200);

    ASSERT_TRUE(WriteLineTimetablePlacement(folders, {QRect(10, 20, 500, 400)}));
    EXPECT_EQ(ReadLineTimetablePlacement(folders, area).Bounds, QRect(10, 20, 500, 400));
}

TEST_F(SettingsTest, OverrideFilesRedirectEndpointsAndPages) {
    EXPECT_EQ(TEndpoints::Load(folders).Url(TEndpoint::AreaMatch),
              "http://info.norvel.invalid:80/cgi-bin/area_match.cgi");
    ASSERT_TRUE(WriteFileBytes(folders.InProgram("server.txt"),
                               "confnorikaeapi\thttp://a/n \nConfTimeAPI\thttp://a/1\r\nConfTimeAPI\thttp://a/2\n"
                               "ConfInfoAPI\t\nno tab\nConfWebHost\thttp://web/\n"));
    TEndpoints endpoints = TEndpoints::Load(folders);
    EXPECT_EQ(endpoints.Url(TEndpoint::Norikae), "http://a/n ");
    EXPECT_EQ(endpoints.Url(TEndpoint::Time), "http://a/2");
    EXPECT_EQ(endpoints.Url(TEndpoint::Info), "http://info.norvel.invalid/cgi-bin/info.cgi");
    EXPECT_EQ(endpoints.GadgetUrl("o", "m"), "http://web/tarvo/cgi-bin/gadget.cgi?oem=o&media=m");
    // Links that an export of the local server wrote follow the web host, whatever port they were written with.
    for (const auto& [stored, followed] : std::initializer_list<std::pair<const char*, const char*>>{
             {"http://127.0.0.1:8740/tarvo/cgi-bin/reserve.cgi?", "http://web/tarvo/cgi-bin/reserve.cgi?"},
             {"http://localhost:9/tarvo/cgi-bin/route.cgi?id=1", "http://web/tarvo/cgi-bin/route.cgi?id=1"},
             {"http://127.0.0.1", "http://web"},
             {"http://127.0.0.10:8740/x", "http://127.0.0.10:8740/x"},
             {"http://links.example/127.0.0.1/x", "http://links.example/127.0.0.1/x"},
             {"https://reserve.example/?back=http://127.0.0.1/", "https://reserve.example/?back=http://127.0.0.1/"},
             {"", ""}})
        EXPECT_EQ(endpoints.LinkUrl(stored), followed) << stored;

    ASSERT_TRUE(WriteEncipheredLines(folders.InProgram("norvelurl.txt"), {"confweburlgadget\thttp://g/page.html"}));
    EXPECT_EQ(TEndpoints::Load(folders).GadgetUrl("o", "m"), "http://g/page.html");
}

TEST(Proxy, ReadsTheDesktopsFormsAndScriptAnswers) {
    const std::pair<const char*, TProxy> cases[] = {
        {"host:81", {true, "host", "81"}},
        {"host:x", {true, "host", "0"}},
        {":81", {false, "", "81"}},
        {"ftp=f:1;http=h:2;http=i:3", {true, "h", "2"}},
        {"ftp=f:1", {}},
    };
    for (const auto& [text, expected] : cases) {
        TProxy proxy;
        ParseProxyServerText(text, proxy);
        EXPECT_EQ(proxy, expected) << text;
    }
    QStringList entries;
    for (const TProxyListEntry& entry : ParseProxyList(" PROXY a:1;;PROXY noport; x PROXY b:2;SOCKS c:3;DIRECT"))
        entries << (entry.IsDirect() ? "direct" : entry.Host + entry.Port);
    EXPECT_THAT(entries, testing::ElementsAre("a1", "b2", "direct", "direct"));
}

} // namespace
} // namespace norvel
