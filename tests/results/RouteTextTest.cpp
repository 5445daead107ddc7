#include "Routes.h"
#include "platform/Codec.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "results/text/TrainToText.h"
#include "support/Testing.h"
#include "support/replies/SavedReplies.h"
#include "support/stations/StationFixture.h"

namespace norvel {

class RouteText : public testing::Test {
protected:
    TNorikaeToText Writer(TTrainDoc document) {
        const TFolders folders{SuiteFolder(), sandbox_.Folders().UserData};
        return {{stations_.Data(), folders}, std::make_unique<TTrainDoc>(std::move(document))};
    }

    /// Compares as text for a readable failure, after checking the encoding and the line ends.
    static void ExpectFile(const QString& path, const QStringList& lines) {
        const QByteArray bytes = ReadFileBytes(path).value();
        EXPECT_EQ(DecodeCp932(bytes).split("\r\n"), lines + QStringList{""});
    }

    TSandbox sandbox_;
    TStationFixture stations_;
};

TEST_F(RouteText, HeadingOfSeveralRoutes) {
    const TNorikaeToText writer = Writer(SavedResult("route"));
    writer.WriteRouteSummaries({1, 0}, false);
    ExpectFile(
        writer.HeadingPath(),
        {"--",
         R"("2009年05月15日","07分","130円","0回","【乗車駅】08:37発 桜木町","【下車駅】08:44着 京都","【経由駅】     　 新横浜","","","","","","2.0","")",
         "-E",
         R"("2009年05月15日","2時間37分","13,160円","1回","【乗車駅】08:34発 桜木町","【下車駅】11:11着 京都","【経由駅】     　 新横浜","","","","","　1ヶ月　4,730円　3ヶ月　13,460円","494.7","※乗換時間が標準より短く設定されていますのでご注意ください。")"});
}

TEST_F(RouteText, ItemsOfAThroughServiceWithACharge) {
    TNorikaeToText writer = Writer(SavedResult("route"));
    writer.GoalMapPath = "/maps/goal.png";
    writer.WriteRouteDetail(0, false);
    ExpectFile(
        writer.ItemsPath(),
        {"-E", R"(,　08:34発,,start,"桜木町",,,,,top.bmp,"","","#00B2E5","norikae_s.GIF","","Start 案内文")",
         R"x(,,,senro.bmp,"根岸線(快速)",7分,,"7,670円　","八王子行",line.bmp,,"#00B2E5","#00B2E5","norikae_s.GIF")x",
         R"(,,,norikae_no,"東神奈川",,,,,line_l.bmp,"","#00B2E5","#80C241","norikae_n.gif")",
         R"x(,,,senro.bmp,"横浜線(快速)",9分,,,"八王子行",line.bmp,,"#00B2E5","#80C241","norikae_n.gif")x",
         R"(　08:51着,,　09:09発,norikae_yes,"新横浜",,,,,line_l.bmp,"","#80C241","#A9A9A9","norikae_u.gif")",
         R"(,,,senro.bmp,"のぞみ２１号",2時間2分,,,"博多行",line.bmp,"5,490円指","#80C241","#A9A9A9","norikae_u.gif")",
         R"(,　11:11着,,arrive,"京都",,,,,bottom.bmp,"","#A9A9A9","","norikae_e.GIF","/maps/goal.png","End 案内文")"});
}

TEST_F(RouteText, ItemsOfMovesWalksAndAQuotedName) {
    TTrainDoc document = FlightResult();
    document.RouteList->GetItem(0).LineList->GetItem(4).StationTo->Time->Type = "estimate";
    const TNorikaeToText writer = Writer(document);
    writer.WriteRouteDetail(0, false);
    const QStringList lines = ReadTextLines(writer.ItemsPath()).value().replaceInStrings(",\"#A9A9A9\"", ",G");
    EXPECT_EQ(lines, QStringList(
                         {"-E", R"(,　06:50発,,start,"A&B""館",,,,,top.bmp,"","",G,"norikae_s.GIF","","Start 案内文")",
                          R"(,,,lm_taxi.bmp,"タクシー",10分,,,,line.bmp,,G,G,"norikae_s.GIF")",
                          R"(　07:00着,,　07:05発,norikae_yes,"東京",,,,,middle.bmp,"",G,"#80C241","norikae_u.gif")",
                          R"(,,,senro.bmp,"山手線",4分,,"130円　",,line.bmp,,G,"#80C241","norikae_u.gif")",
                          R"(　07:09着,,　07:09発,norikae_yes,"新橋",,,,,line_l.bmp,"","#80C241",G,"norikae_u.gif")",
                          R"(,,,walk.bmp,"連絡徒歩",5分,,,,line.bmp,,"#80C241",G,"norikae_u.gif")",
                          R"(　07:14着,,　07:15発,norikae_yes,"汐留",,,,,line_l.bmp,"",G,G,"norikae_u.gif")",
                          R"(,,,etc.bmp,"空港線",30分,,,,line.bmp,,G,G,"norikae_u.gif")",
                          R"(　07:45着,,　08:30発,norikae_yes,"羽田空港",,,,,middle.bmp,"",G,G,"norikae_u.gif")",
                          R"(,,,sky.bmp,"青空&501便",1時間35分,,"33,500円　",,line.bmp,,G,G,"norikae_u.gif")",
                          R"(,△10:05着,,arrive,"新千歳空港",,,,,bottom.bmp,"",G,"","norikae_e.GIF","","End 案内文")"}));
}

TEST_F(RouteText, PassSectionSplitsALeg) {
    const TNorikaeToText writer = Writer(InnerPassResult());
    writer.WriteRouteDetail(0, true);
    ExpectFile(
        writer.ItemsPath(),
        {"-E", R"(,　07:05発,,start,"東京",,,,,top.bmp,"","","#00B2E5","norikae_s.GIF","","Start 案内文")",
         R"(,,,senro.bmp,"京浜東北線",,,,,line.bmp,,,"#00B2E5","norikae_s.GIF")",
         R"(,,,norikae_no,品川,,,,,line_l.bmp,"","#00B2E5","#00B2E5","norikae_n_pass.gif")",
         R"(,,,senro.bmp,"京浜東北線",,Commuter.bmp,,,line.bmp,,,,)",
         R"(,,,norikae_no,"横 浜",,,,,line_l.bmp,"","#00B2E5","#00B2E5","norikae_n_pass.gif")",
         R"(,,,senro.bmp,"京浜東北線",45分,,"290円　",,line.bmp,"750円グ","#00B2E5","#00B2E5","norikae_n_pass.gif")",
         R"(,　07:50着,,arrive,"桜木町",,,,,bottom.bmp,"","#00B2E5","","norikae_e.GIF","","End 案内文")"});
    writer.WriteRouteSummary(0, true);
    ExpectFile(
        writer.HeadingPath(),
        {"-E",
         R"("2009年05月15日","45分","1,040円","0回","【乗車駅】07:05発 東京","【下車駅】07:50着 桜木町","【経由駅】","","","","定期券利用の方が高額です。","","12.3","")"});
}

TEST_F(RouteText, PassToTheArrivalLeavesTheChargeOnThePartBeforeIt) {
    TTrainDoc document = InnerPassResult();
    document.RouteList->GetItem(0).LineList->GetItem(0).CommuterSectionInfo->GetItem(1).Code = "2186";
    const TNorikaeToText writer = Writer(document);
    writer.WriteRouteDetail(0, true);
    const QStringList lines = ReadTextLines(writer.ItemsPath()).value();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[2].contains("line.bmp,\"750円グ\",,"));
    EXPECT_TRUE(lines[4].contains("45分,Commuter.bmp,\"290円　\",,line.bmp,,"));
    EXPECT_TRUE(lines[5].contains("norikae_e_pass.GIF"));
}

TEST_F(RouteText, TooManyRoutesKeepTheFileAndAMissingOneEmptiesIt) {
    const TNorikaeToText writer = Writer(SavedResult("route"));
    writer.WriteRouteSummary(0, false);
    const QByteArray before = ReadFileBytes(writer.HeadingPath()).value();
    writer.WriteRouteSummaries({1, 1, 1}, false);
    EXPECT_EQ(ReadFileBytes(writer.HeadingPath()), before);
    EXPECT_THROW(writer.WriteRouteSummary(2, false), TError);
    EXPECT_EQ(ReadFileBytes(writer.HeadingPath()), QByteArray());
}

} // namespace norvel
