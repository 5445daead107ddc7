#include "maps/linemap/MapGeometry.h"
#include "maps/linemap/MapSelection.h"
#include "platform/Error.h"
#include "support/Testing.h"

namespace norvel {
namespace {

const QStringList kArea{
    "MINMAX,0,0,400,300,100,50",
    "CONDITION,0,1,0,left",
    "Line,12-2,支線,2,#000000,200;100,200;200;3,",
    "Line,12-1,本線,1,#1E90FF,0;100;1,200;100;2",
    "Line,3-1,\"横 線\",2,#FF0000,100;0,100;200",
    "Line,20-1,貨物線,0,#00FF00,0;250,50;250",
    "Rosen,3,0,三号線",
    "Rosen,12,0,十二号線",
    "Rosen,20,0,貨物",
    "RectText,1,0,90,60,20,一番,1,本線:12",
    "RectText,2,180,90,60,20,二番,2,本線:12;;横:3;廃線:99,0,0,west",
    "RectTextAcross,3,590,190,60,20,三番,1,本線:12,0,0,west",
    "RectText,4,0,0,60,20,四番,1,,0,0,,1",
};

TAreaMap Area(const QStringList& lines = kArea) {
    TStrHashTable areas;
    areas.Put("7", "west");
    return {lines, areas};
}

TEST(AreaMap, MergesRoutesInNumericOrderAndReadsLabels) {
    const TAreaMap area = Area();
    ASSERT_EQ(area.Routes().size(), 3);
    EXPECT_EQ(area.Routes()[0].RouteName, "横 線");
    const TMapRoute& main = area.Routes()[1];
    EXPECT_EQ(main.RouteName, "本線");
    EXPECT_EQ(main.DefaultColor, 0x1E90FF);
    EXPECT_EQ(main.StationCodes, QStringList({"1", "2", "3"}));
    EXPECT_EQ(main.ListEntry.Name, "十二号線");

    std::vector<bool> dots;
    for (const TMapStation& station : area.Stations())
        dots.push_back(station.DotForm);
    EXPECT_THAT(dots, testing::ElementsAre(true, false, false, false));
    EXPECT_EQ(area.Stations()[0].AreaKey, "");
    EXPECT_EQ(area.Stations()[2].AreaKey, "7");
}

TEST(AreaMap, RefusesDamagedFiles) {
    for (const char* line :
         {"Line,30-1,名簿にない,1,#000000,0;0", "Line,3-2,a,x,#000000", "Line,3-2,a,1,#000", "Line,3-2,a,1,#000000,5",
          "Line", "RectText,9,0,0,1,1,a,1", "MINMAX,0,0,1", "RectText,9,-2147483648,0,1,1,a,1,"})
        EXPECT_THROW(Area(kArea + QStringList{line}), TError) << line;
    EXPECT_THROW(Area(kArea.mid(1)), TError);
}

TEST(MapGeometry, ScalesClampsAndFindsTheRouteDrawnLast) {
    const TAreaMap area = Area();
    const TMapGeometry plain(area, 100);
    EXPECT_EQ(plain.PictureSize(), QSize(750, 650));
    EXPECT_EQ(plain.LabelBox(2), QRect(690, 340, 60, 20));
    EXPECT_EQ(plain.FindStationAt({209, 259}), 0);
    EXPECT_EQ(plain.FindStationAt({210, 259}), -1);
    EXPECT_EQ(plain.FindRouteAt({250, 250}), 1);
    EXPECT_EQ(plain.FindRouteAt({252, 200}), 0);
    EXPECT_EQ(plain.FindRouteAt({254, 200}), -1);

    const TMapGeometry zoomed(area, 150, true);
    EXPECT_EQ(zoomed.PictureSize(), QSize(975, 900));
    EXPECT_EQ(zoomed.SamePlace(plain, {250, 251}), QPoint(300, 302));
    EXPECT_EQ(CalcLabelFontSize({60, 20}, "東神奈川"), 13);
}

TEST(MapSelection, KeepsListsAndColoursInStep) {
    const TAreaMap area = Area();
    TMapSelection selection(area, kAllKinds);
    EXPECT_EQ(selection.Lines().Entries.size(), 2);
    EXPECT_FALSE(selection.IsColoured(area.Routes()[2]));

    selection.SetKindMask(2);
    selection.ListStationLines("unknown");
    EXPECT_EQ(selection.Lines().Entries, TChoices({{"3", "三号線"}}));

    selection.SelectRouteOnMap(area.Routes()[1]);
    EXPECT_EQ(selection.KindMask(), kAllKinds);
    EXPECT_EQ(selection.Lines().Row, 1);
    EXPECT_EQ(selection.Stations().Entries.size(), 3);
    EXPECT_EQ(selection.SelectedStationCode, "1");
    EXPECT_FALSE(selection.IsColoured(area.Routes()[0]));

    selection.SelectStation(area.Stations()[1]);
    EXPECT_EQ(selection.Lines().Entries, TChoices({{"12", "本線"}, {"3", "横 線"}}));
    EXPECT_TRUE(selection.IsColoured(area.Routes()[0]));
}

} // namespace
} // namespace norvel
