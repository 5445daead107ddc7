#include "launchers/LaunchersTest.h"
#include "maplaunchers/geobridge/GeoBridge.h"
#include "platform/ProgramMessages.h"

namespace norvel {

TEST_F(Launchers, GeolinkCallsTheRegisteredClass) {
    const auto request = [&](const QByteArray& line) {
        Touch(Folders.InProgram("MapFan.txt"), line + "\r\n");
        return Run("geolink");
    };
    const QByteArray show = R"("PLANNER","CallMap","503161650","x","25000")";
    EXPECT_EQ(request(show), -1);
    EXPECT_EQ(request(R"("PLANNER","CheckInstalled","","","")"), 0);

    Sandbox.InstallRecorder(Sandbox.Path("planner"));
    ASSERT_TRUE(Registry.RegisterClass("CLSID\\{BD890734-2485-40A4-A90E-FD883551A76D}", Sandbox.Path("planner")));
    EXPECT_EQ(request(R"("planner","CheckInstalled","","","")"), 0);
    EXPECT_EQ(request(R"(".net","CheckInstalled","","","")"), 0);
    EXPECT_EQ(request(R"("PLANNER","CheckInstalled","","","")"), 1);
    EXPECT_EQ(request(show), 0);
    EXPECT_EQ(Sandbox.RecordedRuns("planner"),
              (QList<QStringList>{{"CheckInstalled"}, {"CheckInstalled"}, {"CallMap", "503161650", "0", "25000"}}));
}

TEST_F(Launchers, GeobridgeServesTheNewestProduct) {
    EXPECT_EQ(Run("geobridge", {"-V"}), 1);
    const QString key = "HKEY_LOCAL_MACHINE\\Software\\Pindle Explorer\\Version %1\\Pindle\\App";
    ASSERT_TRUE(Registry.WriteString(key.arg("10.0.1"), "path", Sandbox.Path("")));
    ASSERT_TRUE(Registry.WriteString(key.arg("10.0.1"), "exe", "pindle"));
    ASSERT_TRUE(Registry.WriteString(key.arg("4.1.0"), "path", "/missing"));
    Touch(Sandbox.Path("pindle"));
    Touch(Sandbox.Path("pindle.version"), "[Version]\nFileVersion=10, 0, 7, 0");
    EXPECT_EQ(Run("geobridge", {"-i"}), 0);
    EXPECT_EQ(Run("geobridge", {"-V"}), 1007);
    EXPECT_EQ(Run("geobridge"), 2);

    Sandbox.InstallRecorder(Sandbox.Path("pindle"));
    Touch(Folders.InProgram("geobridge.ini"), "[Version]\n/IMPORT=1010\n/ADDRESS=1009");
    EXPECT_EQ(Run("geobridge", {"/import=a"}), 3);
    EXPECT_EQ(Run("geobridge", {"/Zoom=3　/LON=1", "/LONW=503161650", "/latw=128452450"}), 0);
    EXPECT_EQ(AwaitRuns("pindle", 1), (QList<QStringList>{{"/Zoom=3", "/LON=503173309", "/LAT=128440770"}}));

    const TMessageListener window(kMapWindowChannel);
    QList<qint64> received;
    QObject::connect(&window, &TMessageListener::Received,
                     [&](const TProgramMessage& message) { received << message.Number << message.WParam; });
    EXPECT_EQ(Run("geobridge", {"/LON=5", "/LAT=6"}), 0);
    EXPECT_EQ(Run("geobridge", {"/ADDRESS=東京"}), 0);
    EXPECT_EQ(AwaitRuns("pindle", 2).last(), QStringList{"/ADDRESS=東京"});
    ASSERT_TRUE(WaitUntil([&] { return received.size() == 4; }));
    EXPECT_EQ(received, (QList<qint64>{3027, 5, 0x10, 0}));
}

} // namespace norvel
