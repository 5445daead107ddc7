#include "foundation/reply/TextParser.h"
#include "support/Testing.h"
#include "support/replies/SavedReplies.h"

namespace norvel {

TEST(BlockText, ReadsTablesAndInformationLines) {
    const TInformation reply = TTextParser::ParseTextResponse(
        {"noise", " /HEAD\t", "SC\t0", "KEY\ta\tb", "BARE", "/head", "<xml>", "/EOH", "/DATA", "URL\t　x　", "/EOD",
         "/INFO", "replaced", "/EOI", "/INFO", "one", "", "two", "/EOI"});
    EXPECT_EQ(reply.Head, (THashString{{"SC", "0"}, {"KEY", "a\tb"}, {"BARE", ""}, {"/head", ""}}));
    EXPECT_EQ(HashStringGet(reply.Data, "URL"), "　x　");
    EXPECT_EQ(reply.InfoLines, QStringList({"one", "", "two"}));
}

TEST(BlockText, ReadsServiceStatusRecords) {
    const auto reply = TTextParser::ParseTextResponse<TMove>(SavedReplyLines("service_status"));
    EXPECT_EQ(HashStringGet(reply.Head, "SC"), "0");
    ASSERT_EQ(reply.Operations.size(), 2u);
    const TOperate& report = reply.Operations[0];
    EXPECT_EQ(QStringList({report.Line, report.RouteLine, report.Company, report.RailCompany}),
              QStringList({"横浜線", "102", "東日本", "1"}));
    EXPECT_EQ(report.Dates, QStringList({"20090514", "20090515"}));
    EXPECT_EQ(report.GetTime(), "0805");
    EXPECT_EQ(report.Texts.at(0), QStringList({"信号点検のため", "運転を見合わせています。"}));
    EXPECT_EQ(report.GetLastText(), QStringList{"運転を再開しました。"});
    EXPECT_TRUE(reply.Operations[1].Texts.empty());
}

TEST(BlockText, KeepsOnlyCompleteBlocksOfADamagedReply) {
    const QList<QStringList> damage = {
        {"/EOH", "/EOI", "/EOT"},
        {"/HEAD", "SC\t9", "/EOI"},
        {"/TEXT", "x", "/EOT"},
        {"/DATA", "/HEAD", "SC\t9", "/EOH"},
        {"/INFO", "/HEAD", "SC\t9", "/EOH", "/TEXT", "cut off"},
    };
    for (const QStringList& tail : damage) {
        const QStringList lines = QStringList{"/HEAD", "SC\t0", "/EOH"} + tail;
        const auto information = TTextParser::ParseTextResponse(lines);
        const auto move = TTextParser::ParseTextResponse<TMove>(lines);
        EXPECT_EQ(HashStringGet(information.Head, "SC") + HashStringGet(move.Head, "SC"), "00")
            << tail[0].toStdString();
        EXPECT_FALSE(information.Data || information.InfoLines);
        EXPECT_TRUE(move.Operations.empty());
    }
}

} // namespace norvel
