#include "Routes.h"
#include "controls/lists/ResultScrollList.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "results/pane/MapCache.h"
#include "results/route/BoardingPosition.h"
#include "results/route/Charges.h"
#include "results/route/RouteTexts.h"
#include "results/route/TransferMinutes.h"
#include "results/ui/ResultList.h"
#include "support/Testing.h"
#include "support/replies/SavedReplies.h"

namespace norvel {

using testing::ElementsAre;

TEST(ResultList, NumbersMainRoutesAndKeepsSubRoutesOnUpdate) {
    TTrainDoc document = SavedResult("route");
    document.RouteList->Add(document.RouteList->First());
    TResultScrollList list;
    FillResultList(document, list, true, TFillMode::Rebuild);
    ASSERT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.Rows()[0].Lines,
              QStringList({"No.1", "   08:34 - 11:11", "   1回 2時間37分", "   494.7km 13,030円"}));
    EXPECT_EQ(list.Rows()[1].Lines[0], "└1本あとなら乗り換…"); // the 18th byte is half a character
    EXPECT_EQ(list.Rows()[1].BandColor, QColor(238, 238, 238));
    EXPECT_EQ(list.Rows()[2].Data, 3);

    document.RouteList->ReplaceItem(InnerPassResult().RouteList->First(), 1);
    FillResultList(document, list, false, TFillMode::Update);
    EXPECT_EQ(list.Rows()[1].Lines, QStringList({" ", "   07:05 - 07:50", "   0回 45分", "   12.3km 1,230円"}));
    EXPECT_EQ(list.Rows()[2].Lines[0], "No.2");

    document.RouteList->GetItem(2).Fare = "?";
    EXPECT_THROW(FillResultList(document, list, false, TFillMode::Rebuild), TError);
    EXPECT_EQ(list.RowCount(), 2);
}

TEST(TransferText, SplitsTheChangeIntoMovingAndWaiting) {
    const struct {
        const char* Departure;
        const char* Name;
        const char* RealMinutes;
        const char* Text;
    } cases[] = {
        {"1 B 9:17", "線", "05", "移動約5分 待ち約12分"},
        {"1 B 9:05", "線", "05", "移動約5分 待ち1分未満"},
        {"1 B 9:05", "徒歩", "05", "移動約5分"},
        {"1 B 11:00", "線", "00", "待ち約2時間"},
    };
    for (const auto& change : cases) {
        TLineList legs{{MakeLeg(1, "0 A 8:00", "1 B 9:00", "線", "JR", "1"),
                        MakeLeg(2, change.Departure, "2 C 12:00", change.Name, "JR", "1")}};
        legs[1].ChangeTimeList.Ensure().Add({"real", "0", change.RealMinutes});
        EXPECT_EQ(FormatTransferTimes(legs, 1), change.Text);
    }
}

TEST(TransferMinutes, OffersMinutesAroundTheStandard) {
    const auto choices = [](const char* hour, const char* minute) {
        return TTransferTime{"12", TTime{"", hour, minute}, {}}.Choices();
    };
    EXPECT_THAT(choices("0", "05"), ElementsAre(1, 2, 3, 4, 0, 6, 7, 8, 9, 10, 15, 20, 25, 30, 40, 50, 60));
    EXPECT_THAT(choices("0", "15"), ElementsAre(10, 11, 12, 13, 14, 0, 16, 17, 18, 19, 20, 25, 30, 40, 50, 60));
    EXPECT_THAT(choices("1", "05"), ElementsAre(0));

    const TTransferTime transfer{"12", {}, {}};
    EXPECT_EQ(transfer.ParamNT(5), "0000000C1005");
    EXPECT_EQ(transfer.ParamNT(kUnspecifiedMinutes), "0000000C0000");
}

TEST(Charges, AChargeWithoutARowDoesNotShiftTheOthers) {
    TRoute route = InnerPassResult().RouteList->First();
    route.LineList->GetItem(0).ChargeInfoList = TChargeInfoList{
        {{"true", "自由席", "510"}, {"", "個室", "9000"}, {"", "指定席", "x"}, {"", "グリーン", "2000"}}, "1"};
    const auto options = BuildChargeOptions(*route.LineList->First().ChargeInfoList);
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0].Text, "[自由席]    510円");
    EXPECT_EQ(options[1].Text, "[ｸﾞﾘｰﾝ]   2,000円");

    ApplyChargeChoice(route, 0, options[1].ChargeIndex, false);
    EXPECT_EQ(route.Fare, "2720");
    EXPECT_THROW(ApplyChargeChoice(route, 0, 2, false), TError);
    EXPECT_EQ(DefaultChargeIndex(*route.LineList->First().ChargeInfoList), 3);
    EXPECT_EQ(route.ExceptCommuterFare, "1040");

    // A route without a fare in yen takes the seat and still has no fare.
    route.Fare.clear();
    ApplyChargeChoice(route, 0, 0, false);
    EXPECT_EQ(route.Fare, "");
    EXPECT_EQ(DefaultChargeIndex(*route.LineList->First().ChargeInfoList), 0);
    EXPECT_THROW(ApplyChargeChoice(route, 0, 2, false), TError);
}

TEST(BoardingPosition, SortsCarsAsNumbers) {
    EXPECT_EQ(SortedCarNumbers({"10", {"x", "10", "a", "9", "3"}, {}}), QStringList({"3", "9", "10", "x", "a"}));
    const TLine leg = SavedResult("route").RouteList->First().LineList->First();
    EXPECT_EQ(PositionHeading(leg), "根岸線(快速) 八王子方面");
    EXPECT_EQ(PositionSummary(*leg.TransferPositionInfo), " 10両編成 3両目\r\n 8両編成 1両目\r\n");
}

TEST(MapCache, NamesFilesOnlyFromDigits) {
    const TFolders folders{"/program", "/data"};
    TStationInfo place;
    place.Code = "10901";
    place.PlaceStationCode = "1001";
    place.Latitude = "12";
    place.Longitude = "34";
    EXPECT_EQ(StationMapFiles(folders, place).Extents, QStringList{"/data/Map/1001_12_34_g.gdm"});
    place.Longitude = "/../../x";
    EXPECT_FALSE(StationMapFiles(folders, place).NeedsFetching());
    place.Code = "../1";
    EXPECT_TRUE(StationMapFiles(folders, place).Images.isEmpty());
}

TEST(MapCache, PurgeKeepsTheHundredNewestPrintMaps) {
    const TSandbox sandbox;
    const QString folder = MapCacheFolder(sandbox.Folders());
    ASSERT_TRUE(MakePrivateFolder(folder + "/Print"));
    ASSERT_TRUE(WriteFileBytes(folder + "/1001_0.png", "x"));
    for (int age = 0; age <= 100; ++age) {
        QFile file(folder + "/Print/" + QString::number(age));
        ASSERT_TRUE(file.open(QFile::WriteOnly));
        file.setFileTime(QDateTime::currentDateTime().addDays(-age), QFile::FileModificationTime);
    }
    PurgeMapCache(sandbox.Folders());
    EXPECT_TRUE(ListFiles(folder).isEmpty());
    EXPECT_EQ(ListFiles(folder + "/Print").size(), 100);
    EXPECT_FALSE(QFile::exists(folder + "/Print/100"));
}

} // namespace norvel
