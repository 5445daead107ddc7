#include "PaneFixture.h"
#include "foundation/settings/SettingsFile.h"
#include "results/ui/WeatherStrip.h"

#include <QDialog>
#include <QLabel>
#include <QSignalSpy>
#include <QTextEdit>

namespace norvel {

class SideBar : public TPaneFixture {
protected:
    QStringList EnabledItems() {
        QStringList names;
        for (const char* name : {"TownUpBtn", "TownDownBtn", "StTimeTable", "BusTimeTable", "ExitInfo", "GooGourmet",
                                 "Hotel", "WebSearch", "PositionInfo", "Map", "norvelMap"}) {
            if (Child(name).isEnabled())
                names << name;
        }
        return names;
    }

    QStringList WeatherPictures() {
        QStringList pictures;
        for (const TWeatherCell& cell : Child<TWeatherStrip>("pnlSideBarTenki").Cells())
            pictures << cell.Picture;
        return pictures;
    }

    static TStubReply Forecast(const QString& today, const QString& tomorrow) {
        return TStubReply::Answer(
            "0", QString("/DAY\nDATE\t20090515\nWEATHER\t%1\n/EODAY\n/DAY\nDATE\t20090516\nWEATHER\t%2\n/EODAY\n")
                     .arg(today, tomorrow));
    }
};

TEST_F(SideBar, OffersWhatTheClickedStationHas) {
    Show(FlightResult());
    EXPECT_EQ(Child<QLabel>("StName").text(), "新千歳空港");
    EXPECT_EQ(Child<QLabel>("Date").text(), "5/15 Fri");
    EXPECT_EQ(EnabledItems(), QStringList({"TownUpBtn", "Hotel", "WebSearch", "Map"}));

    ClickRow(1);
    QSignalSpy timetables(&pane_.SideBar(), &TSideBar::StationTimetableRequested);
    QSignalSpy buses(&pane_.SideBar(), &TSideBar::BusTimetableRequested);
    for (const char* name : {"StTimeTable", "BusTimeTable", "ExitInfo", "GooGourmet", "Hotel"})
        Click(name);
    EXPECT_EQ(timetables.value(0).value(0).toStringList(), QStringList({"149-0", "平日", "1", "0"}));
    EXPECT_EQ(buses.value(0).value(0), R"("1001","東京","2009/5/15","7","7")");
    EXPECT_EQ(
        opener_.Opened,
        QStringList(
            {"http://links.example/spot?area=0&stationcd=1001&lclasscd=1000&oem=none&media=none&eifrom=F1&eito=T%261",
             "http://links.example/spot?area=0&stationcd=1001&lclasscd=07&oem=none&media=none",
             "http://links.example/hotel?eki=1001&year=2009&month=5&day=15&oem=none&media=none"}));
}

TEST_F(SideBar, APlaceHasOnlyWebSearchAndMaps) {
    TStationMapFiles wanted;
    TOutsideMapLink link;
    QObject::connect(&pane_.SideBar(), &TSideBar::StationMapsWanted, [&](auto&, auto& files) { wanted = files; });
    QObject::connect(&pane_.SideBar(), &TSideBar::OutsideMapRequested, [&](auto& asked) { link = asked; });
    settings_.Update([](TSettings& settings) { settings.CMap = "NRV"; });
    Show(FlightResult());
    ClickRow(0);
    EXPECT_EQ(EnabledItems(), QStringList({"TownDownBtn", "WebSearch"}));
    Click("WebSearch");
    EXPECT_TRUE(opener_.Opened.value(0).endsWith("/tarvo/cgi-bin/websearch.cgi?st=A%26B%22%8A%D9"));

    ASSERT_EQ(wanted.Images, QStringList{sandbox_.Folders().UserData + "/Map/1001_12845000_50316000_s.png"});
    ASSERT_TRUE(pane_.grab().save(wanted.Images[0]) && QFile::copy(wanted.Images[0], wanted.Extents[0]));
    pane_.SideBar().UpdateNorvelMapButton();
    settings_.Update([](TSettings& settings) { settings.CMap = "MFN"; });
    EXPECT_EQ(EnabledItems(), QStringList({"TownDownBtn", "WebSearch", "Map", "norvelMap"}));
    Click("Map");
    EXPECT_EQ(link.Place + link.Point, "10900&oem=none&media=none&StCode=800000001&Lat=12845000&Lon=50316000");
}

TEST_F(SideBar, StepsByRowOnARoundTrip) {
    Show(MakeResult({MakeLeg(1, "1001 東京 7:00", "1002 品川 7:10", "山手線", "JR", "1"),
                     MakeLeg(2, "1002 品川 7:15", "1001 東京 7:25", "山手線", "JR", "1")}));
    EXPECT_EQ(pane_.SideBar().CurrentTownIndex(), 2);
    Click("TownUpBtn");
    EXPECT_EQ(Child<QLabel>("StName").text(), "品川");
    ClickRow(2);
    EXPECT_EQ(pane_.SideBar().CurrentTownIndex(), 2);
}

TEST_F(SideBar, WeatherFillsInAfterTheRouteAndFollowsTheStation) {
    server_.On("tenki.cgi", {Forecast("100", "../noon/100"), Forecast("213", "300")});
    destinationForecast_.Request("1002");
    Show(MakeResult({MakeLeg(1, "1001 東京 17:50", "1002 品川 18:00", "山手線", "JR", "1")}));
    ASSERT_TRUE(WaitUntil([&] { return WeatherPictures().size(); }));
    EXPECT_EQ(WeatherPictures(), QStringList({"night/100.bmp", "noon/w_m.bmp", "noon/w_m.bmp"}));
    EXPECT_EQ(server_.Requests("tenki.cgi").size(), 1);

    ClickRow(0);
    EXPECT_TRUE(WeatherPictures().isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return WeatherPictures().size(); }));
    EXPECT_EQ(Child("TenkiImg0").toolTip(), "5月15日の天気、曇りのち雨");
    EXPECT_EQ(Child("TenkiImg2").toolTip(), "未観測");
    EXPECT_EQ(server_.Requests("tenki.cgi").last().Param("station"), "1001");
    Click("TenkiImg1");
    EXPECT_EQ(opener_.Opened, QStringList{"http://links.example/tenki?eki=1001&oem=none&media=none"});

    // As after a replay from the history.
    destinationForecast_.Discard();
    ClickRow(1);
    EXPECT_EQ(Child<QWidget>("pnlSideBarTenki").height(), 1);
}

TEST_F(SideBar, BoardingPositionWindowAdvisesAndRemembersItsSize) {
    Show(SavedResult("route"));
    ClickRow(0);
    Click("PositionInfo");
    ASSERT_TRUE(WaitUntil([&] { return pane_.findChild<QDialog*>("frmPositionInfo"); }));
    EXPECT_EQ(
        Child<QTextEdit>("memStringInfo").toPlainText(),
        "桜木町駅では\n  １０両編成\n      ３両目、８両目\n  ８両編成\n      １両目\nに乗車しますと乗り換えに便利です。");
    EXPECT_EQ(Child<QLabel>("imgPositionInfo").height(), 40 + 24 + 8 * 20 + 24 + 15);

    auto& window = Child<QDialog>("frmPositionInfo");
    window.resize(600, 420);
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(settings_.Get().PIWidth, 600);
    EXPECT_EQ(ReadSetting(sandbox_.Folders(), "PIHeight"), "420");
}

} // namespace norvel
