#include "foundation/text/Xango.h"
#include "mainwindow/route/RoutePage.h"
#include "mainwindow/shell/StationSelection.h"
#include "maps/images/MapFiles.h"
#include "maps/linemap/LineMapSettings.h"
#include "maps/ui/AtlasSample.h"
#include "maps/ui/images/FrameMapAPI.h"
#include "maps/ui/images/ResultScreenMap.h"
#include "maps/ui/linemap/FrameLineMap.h"
#include "maps/ui/linemap/LineMapRoute.h"
#include "maps/ui/linemap/LinePicture.h"
#include "platform/Files.h"
#include "stations/ui/StationEdit.h"
#include "support/mainwindow/RoutePageTest.h"

#include <QMenu>

namespace norvel {
namespace {

constexpr char kTokyo[] = "149";
constexpr char kYokohama[] = "1104";
constexpr char kSakuragicho[] = "2186";

class Maps : public TRoutePageTest {
protected:
    TFrameLineMap& Frame() { return Find<TFrameLineMap>("FrameLineMap1"); }
    TLinePicture& Picture() { return Frame().Picture(); }
    QString Selected() { return Picture().Scene()->Selection.SelectedStationCode; }

    static QPoint LabelAt(const TLinePicture& picture, const QString& code) {
        const TMapScene& scene = *picture.Scene();
        return scene.Geometry.LabelBox(scene.Area.StationIndex(code)).center() + picture.Offset();
    }
    QPoint LabelAt(const QString& code) { return LabelAt(Picture(), code); }

    void ChooseFromMenu(const QString& station, const QString& item) {
        QTest::mouseClick(&Picture(), Qt::RightButton, {}, LabelAt(station));
        auto& menu = Find<QMenu>("popRightMenu");
        menu.hide();
        ChooseMenuItem(item);
        delete &menu;
    }
};

TEST_F(Maps, StationsPickedOnTheMapLandInTheInputs) {
    StartWithServer();
    EXPECT_EQ(Selected(), kYokohama);
    QTest::mouseDClick(&Picture(), Qt::LeftButton, {}, LabelAt(kSakuragicho));
    EXPECT_EQ(TextOf("TBoardEdit"), "桜木町");
    ChooseFromMenu(kYokohama, "SubSetVia2");
    EXPECT_EQ(TextOf("edtTVia2"), "横浜");
    ChooseFromMenu(kYokohama, "SetLeave");
    ChooseFromMenu(kSakuragicho, "SubSetVia4");
    EXPECT_EQ(TextOf("edtTVia4"), "桜木町");
    QTest::mouseDClick(&Picture(), Qt::LeftButton, {}, LabelAt(kYokohama));
    EXPECT_EQ(TextOf("TBoardEdit"), "横浜");
    EXPECT_EQ(TextOf("edtTVia4"), "桜木町");

    const QPoint offset = Picture().Offset();
    ChooseFromMenu(kSakuragicho, "SetTimeTable");
    EXPECT_EQ(Window().ActivePage(), TPageKind::Timetable);
    EXPECT_EQ(TextOf("SStationEdit"), "桜木町");
    EXPECT_EQ(Picture().Offset(), offset);

    Type("SStationEdit", "東京");
    PressKey(Qt::Key_Return);
    EXPECT_EQ(Selected(), kTokyo);

    ChooseFromMenu(kTokyo, "SetMap");
    ASSERT_EQ(Opener.Opened.size(), 1);
    EXPECT_TRUE(Opener.Opened[0].contains("ST=149&oem=")) << Opener.Opened[0].toStdString();
}

TEST_F(Maps, ViewAndHomesOutliveTheProgram) {
    StartWithServer();
    EXPECT_FALSE(Find("btnHome1").isEnabled());
    ChooseFromMenu(kSakuragicho, "SubSetHome1");
    Click("imgScaleUp");
    const QPoint before = Picture().Offset();
    const QPoint grip = LabelAt(kYokohama);
    QTest::mousePress(&Picture(), Qt::LeftButton, {}, grip);
    QTest::mouseMove(&Picture(), grip + QPoint(30, 20));
    QTest::mouseRelease(&Picture(), Qt::LeftButton, {}, grip + QPoint(30, 20));
    EXPECT_EQ(Picture().Offset(), before + QPoint(30, 20));

    Start();
    EXPECT_EQ(Picture().Offset(), before + QPoint(30, 20));
    EXPECT_EQ(Frame().Magnification(), 110);

    Type("edtStationSearch", "新大阪");
    PressKey(Qt::Key_Return);
    EXPECT_NE(Frame().GetAreaKey(), "1");
    Click("btnHome1");
    EXPECT_EQ(Frame().GetAreaKey(), "1");
    EXPECT_EQ(Selected(), kSakuragicho);

    // A name that matches nothing opens no list, so Enter at once says so; Escape before it changes nothing.
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "after Escape" : "at once");
        Type("edtStationSearch", "存在しない");
        EXPECT_FALSE(Find<TStationEdit>("edtStationSearch").CandidatesVisible());
        if (escape)
            PressKey(Qt::Key_Escape);
        PressKey(Qt::Key_Return);
        EXPECT_EQ(Messages.TakeTexts(), QStringList{"指定した駅には移動できません。"});
        EXPECT_EQ(Selected(), kSakuragicho);
    }
}

TEST_F(Maps, TheToolsStayWholeOnANarrowMap) {
    StartWithServer();
    ASSERT_EQ(Window().width(), Window().minimumWidth()) << "the window opens as narrow as it may be";
    auto& selection = *Window().findChild<TStationSelection*>();
    for (const bool narrowest : {false, true}) {
        SCOPED_TRACE(narrowest ? "the map as narrow as it may be" : "as the window opens");
        if (narrowest)
            selection.setSizes({selection.width(), 0});
        QApplication::processEvents();
        for (const char* tool : {"edtStationSearch", "cbxKind"}) {
            const QWidget& input = Find(tool);
            const QRect card = input.parentWidget()->geometry();
            EXPECT_TRUE(Picture().rect().contains(card)) << tool << " on a map " << Picture().width() << " wide";
            EXPECT_TRUE(input.parentWidget()->rect().contains(input.geometry())) << tool;
        }
    }
}

TEST_F(Maps, ListsAndAcrossLabelsMoveTheView) {
    StartWithServer();
    auto& lines = Find<QListWidget>("lsbLineList");
    QTest::mouseClick(lines.viewport(), Qt::LeftButton, {}, lines.visualItemRect(lines.item(0)).center());
    auto& stations = Find<QListWidget>("lsbStationList");
    QTest::keyClick(&stations, Qt::Key_Down);
    EXPECT_EQ(Context().Stations.GetStationName(Selected()), stations.item(1)->text());
    EXPECT_TRUE(Picture().rect().contains(LabelAt(Selected())));

    const TMapStation across = *std::ranges::find_if(Picture().Scene()->Area.Stations(), &TMapStation::Across);
    Picture().CenterOnStation(across.Code);
    QTest::mouseClick(&Picture(), Qt::LeftButton, {}, LabelAt(across.Code));
    EXPECT_EQ(Frame().GetAreaKey(), across.AreaKey);
    EXPECT_EQ(Selected(), across.Code);
}

TEST_F(Maps, DamagedAreaIsReportedAndComesBackWithNewData) {
    StartWithServer();
    const QString path = Folders().InUserData(GetMapAreaFileName(Context().Stations.Database(), "1"));
    const QStringList sound = ReadEncipheredLines(path);
    Frame().GoToStation("1154");
    ASSERT_TRUE(WriteEncipheredLines(path, sound + QStringList{"RectText,1,x"}));
    Frame().GoToStation(kTokyo);
    EXPECT_EQ(Messages.TakeTexts(), QStringList{"路線図を描画できませんでした"});
    EXPECT_FALSE(Picture().Scene());
    QTest::mouseDClick(&Picture(), Qt::LeftButton);

    ASSERT_TRUE(WriteEncipheredLines(path, sound));
    ASSERT_TRUE(Context().Stations.ReloadShippedData());
    EXPECT_TRUE(Picture().Scene());
    EXPECT_EQ(Messages.TakeTexts(), QStringList());
}

TEST_F(Maps, RouteWindowShowsTheStationsPassed) {
    StartWithServer();
    Search("東京", "横浜");
    Click("bbtTLineMapRoute");
    auto& window = Find<TfrmLineMapRoute>("frmLineMapRoute");
    TLinePicture& picture = window.Frame().Picture();
    ASSERT_TRUE(window.isVisible());
    EXPECT_FALSE(window.findChild<QWidget*>("area_kansai")->isEnabled());
    ASSERT_TRUE(picture.CenterOnStation("1025")); // 品川
    const int left = picture.Scene()->Geometry.LabelBox(picture.Scene()->Area.StationIndex("1025")).left();
    const QImage shot = picture.grab().toImage();
    EXPECT_EQ(shot.pixelColor(left + picture.Offset().x() + 1, picture.height() / 2), QColor(Qt::yellow));

    QTest::mouseClick(window.findChild<QWidget*>("imgScaleDown"), Qt::LeftButton);
    QTest::keyClick(&Window(), Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([&] { return !window.isVisible(); }));
    EXPECT_EQ(ReadLineMapSetting(Folders(), "RouteMagnification"), "90");
    ASSERT_TRUE(Context().Stations.ReloadShippedData());
    EXPECT_FALSE(picture.Scene());

    EXPECT_FALSE(window.Frame().SetupRouteView({{"99999"}, {}}, 100));
    EXPECT_EQ(Messages.TakeTexts(), QStringList{"検索された結果では路線図を表示することができません"});
}

TEST_F(Maps, ResultFetchesItsMapsAndTheEndPurgesThem) {
    StartWithServer();
    Search("東京", "横浜");
    ASSERT_TRUE(WaitUntil([&] { return Find("norvelMap").isEnabled(); }));
    const TPrintMap& print = Context().PrintMap;
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(print.Start.Image) && QFile::exists(print.Goal.Image); }));

    std::optional<TLatLong> centre;
    TDialogDriver map([&](TfrmResultScreenMap& form) {
        centre = form.findChild<TFrameMapAPI*>()->GetCenterPosition();
        form.reject();
    });
    Click("norvelMap");
    ASSERT_TRUE(WaitUntil([&] { return map.Count == 1; }));
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->Latitude, GetStationLatLong(Context().Stations.Database(), kYokohama)->Latitude, 20);

    TDialogDriver explanation([](TAtlasSampleForm& form) { form.reject(); });
    Click("bbtTShowMap");
    EXPECT_EQ(explanation.Count, 1);

    Quit();
    EXPECT_EQ(ListFiles(MapCacheFolder(Folders())), QStringList());
    EXPECT_EQ(ListFiles(PrintMapFolder(Folders())), QStringList({"1104.png", "149.png"}));
}

} // namespace
} // namespace norvel
