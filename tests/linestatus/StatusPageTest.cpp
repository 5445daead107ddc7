#include "linestatus/StatusPage.h"

#include "platform/Error.h"
#include "support/Testing.h"

namespace norvel {
namespace {

using testing::HasSubstr;

constexpr char kBlocks[] = "/HEAD|SC\t0|/EOH|/DATA|/EOD|";

TAccidentList Parse(const QString& lines) {
    return TAccidentList::Parse(lines.split('|'));
}

TEST(AccidentList, NamesTheMissingMarker) {
    for (const auto& [reply, message] : {std::pair("", "開始記号[/HEAD]がありません"),
                                         {"/HEAD", "終了記号[/EOH]がありません"},
                                         {"/head|/eoh", "開始記号[/DATA]がありません"},
                                         {"/HEAD|/EOH|/DATA", "終了記号[/EOD]がありません"}})
        EXPECT_THAT([&] { Parse(reply); }, testing::ThrowsMessage<TError>(HasSubstr(message)));
}

TEST(AccidentList, DropsMalformedAreasAndKeepsTheOthers) {
    const TAccidentList list = Parse(QString(kBlocks) + "/AREA|AREA\t1|/EOA|/INFO|LINE\tunclosed|"
                                                        "/AREA|/EOA|/INFO|/EOI|"
                                                        "/AREA|AREA\t3|/eoa|/info|LINE\tno block|/EOI|"
                                                        "/INFO|LINE\ta\tb|/TEXT|unclosed|/EOI");
    ASSERT_EQ(list.Areas.keys(), QStringList{"3"});
    ASSERT_EQ(list.Areas["3"].Infos.size(), 1u);
    EXPECT_EQ(list.Areas["3"].Infos[0].Fields, TBlockFields({{"LINE", "a\tb"}, {"TEXT0", "unclosed\r\n"}}));
}

TEST(StatusPage, ListsWatchedAreasByGroupAndMarksWhatIsNew) {
    const TStatusTexts texts{{{"1", "JR<", "注1\\n注2"}, {"2", "地下鉄", ""}, {"3", "見ない", ""}},
                             {"1-2=東北は平常&", "DEFAULT=平常"}};
    const TStatusAreas watched{{"1", "1", "A", "JR　　首都圏"}, {"2", "1", "B", "東北"}, {"6", "2", "C", "全線"}};
    const auto reports = [](const QString& second) {
        return Parse(QString(kBlocks) +
                     "/AREA|AREA\t1|/EOA|/INFO|LINE\t線|R_LINE\t<b>線|DATE\t20250611|TIME\t0710|/TEXT|遅れ|\"%1\"|/EOT|"
                     "DATE\t611|/TEXT|" +
                     second + "|/EOT|/EOI|/INFO|LINE\t本文なし|/EOI");
    };
    const TStatusPage first = BuildPage(reports("続報"), texts, watched, {});
    EXPECT_TRUE(first.HasReports);
    EXPECT_EQ(BuildPage(reports("続報"), texts, watched, first.Entries).NewCount, 0);

    const TStatusPage changed = BuildPage(reports("再開"), texts, watched, first.Entries);
    EXPECT_EQ(changed.NewCount, 1);
    const QString thin(58, '-'), thick(58, '=');
    EXPECT_EQ(QString(changed.Body).replace("<BR>\r\n", "|"),
              "【JR&lt;】|注1|注2|" + thin +
                  "|[JR 首都圏]|"
                  "2025/06/11 07:10 &lt;b&gt;線|<FONT color=\"#7F0000\">遅れ|&quot;%1&quot;|</FONT>|"
                  "// : &lt;b&gt;線|<FONT color=\"#FF0000\">再開|</FONT>|"
                  "// : 本文なし|<FONT color=\"#7F0000\"></FONT>|"
                  "[ 東北]|<FONT color=\"#000080\">東北は平常&amp;</FONT>||" +
                  thick +
                  "||"
                  "【地下鉄】||" +
                  thin + "|<FONT color=\"#000080\">平常</FONT>||" + thick + "|");
    EXPECT_FALSE(BuildPage({}, texts, watched, {}).HasReports);
}

} // namespace
} // namespace norvel
