#include "foundation/places/Codes.h"
#include "foundation/places/Coordinates.h"
#include "foundation/text/CommaText.h"
#include "foundation/text/Numbers.h"
#include "foundation/text/Tool.h"
#include "foundation/text/UrlCoding.h"
#include "foundation/text/Xango.h"
#include "support/Testing.h"

namespace norvel {
namespace {

TEST(Tool, OnlyTheWideTrimRemovesFullWidthSpaces) {
    EXPECT_EQ(TTool::Trim(" \t　東 京　 \r"), "　東 京　");
    EXPECT_EQ(TTool::TrimWideSpaces(" \t　東 京　 \r"), "東 京");
    EXPECT_EQ(TTool::TrimWideSpaces("　 　"), "");
    EXPECT_EQ(TTool::RemoveSpaces("東　京 駅"), "東京駅");
}

TEST(Tool, WidthsFollowCodePage932) {
    EXPECT_EQ(TTool::ToFullWidth("JR 1ｶﾞｰﾃﾞﾝﾊﾟｰｸ ｳﾞｱﾞ｡"), "ＪＲ　１ガーデンパーク　ヴア゛。");
    EXPECT_EQ(TTool::RemoveSingleByteChars("a東bｶｷ京&ソ"), "東京ソ");
    for (const char* inside : {"", "a", "?", "ｱ", "あ", "熙"})
        EXPECT_FALSE(TTool::IsOutsideJisX0208(inside)) << inside;
    for (const char* outside : {"①", "髙", "\uE000", "한", "😀"})
        EXPECT_TRUE(TTool::IsOutsideJisX0208(outside)) << outside;
}

TEST(Tool, GivesAStationItsWordOnce) {
    EXPECT_EQ(TTool::StationWithWord("東京"), "東京駅");
    EXPECT_EQ(TTool::StationWithWord("宇都宮駅東口"), "宇都宮駅東口");
    EXPECT_EQ(TTool::StationWithWord("駅前"), "駅前");
}

TEST(Tool, ColoursHaveBlueInTheHighByte) {
    const std::pair<const char*, TColor> html[] = {
        {"FF0000", 255}, {"#FF0000", 255}, {"0x0000ff", 0xFF0000}, {"FF00", 0}, {"FF00G0", -1}};
    for (const auto& [text, color] : html)
        EXPECT_EQ(TTool::HtmlColorToColor(text), color) << text;
    EXPECT_EQ(ParseColor("CLNAVY"), 0x800000);
    EXPECT_EQ(ParseColor("$00336699"), 0x336699);
    EXPECT_EQ(ParseColor("navy"), std::nullopt);
    EXPECT_EQ(ColorToHtml(*ParseColor("255")), "#FF0000");
}

TEST(Numbers, AcceptOnlyAsciiDigitsThatFit) {
    EXPECT_EQ(ParseInt(" -12"), -12);
    for (const char* bad : {"", "-", "12a", "1 ", "１２", "2147483648"})
        EXPECT_EQ(ParseInt(bad), std::nullopt) << bad;
    EXPECT_TRUE(TTool::IsDigitRange("ab12", 3, 9));
    EXPECT_FALSE(TTool::IsDigitRange("ab12", 5, 1));
    const std::pair<const char*, int> codes[] = {{"$1A2B", 6699}, {"1a", 26}, {"123", 0},
                                                 {"", -1},        {"GH", -1}, {"0x12", -1}};
    for (const auto& [text, value] : codes)
        EXPECT_EQ(HexCodeToInt(text), value) << text;
    EXPECT_EQ(FormatMoney(1234567) + " " + FormatMoney(-230) + " " + FormatMoney("1000"), "1,234,567 -230 1,000");
}

TEST(CommaText, SplitsAndJoins) {
    const std::pair<const char*, QStringList> cases[] = {
        {"", {}},
        {",,", {"", "", ""}},
        {" a b , c,", {"a", "b", "c", ""}},
        {R"("1,230円","say ""hi""",x)", {"1,230円", "say \"hi\"", "x"}},
        {"快速　,新", {"快速　", "新"}},
        {R"("")", {""}},
        {R"(a,"open end)", {"a", "open end"}},
    };
    for (const auto& [line, fields] : cases) {
        EXPECT_EQ(SplitCommaText(line), fields) << line;
        EXPECT_EQ(SplitCommaText(JoinCommaText(fields)), fields) << line;
        EXPECT_EQ(SplitCommaText(JoinQuotedFields(fields)), fields) << line;
    }
}

TEST(UrlCoding, EscapesBytesButLeavesAsciiTrailBytes) {
    const QString text = "ソ東 #%*+<>&;,";
    EXPECT_EQ(UrlEncode(text), "%83\\%93%8C%20%23%25%2A%2B%3C%3E&;,");
    EXPECT_EQ(UrlDecode(UrlEncode(text)), text);
    EXPECT_EQ(UrlDecode("a+b%2c"), "a b,");
    for (const char* bad : {"%", "a%2", "%zz"})
        EXPECT_EQ(UrlDecode(bad), std::nullopt) << bad;
}

TEST(Xango, RoundTripsUpToItsLimitInBytes) {
    const QString longest(2048, u'駅');
    EXPECT_EQ(Txango::Decipher(Txango::Encipher(longest)), longest);
    EXPECT_EQ(Txango::Encipher(longest + "a"), "");
    EXPECT_EQ(DecipherFieldValue(Txango::Encipher("東京").toLatin1()), "東京");
    EXPECT_EQ(DecipherFieldValue(EncipherFieldValue("東京")), "東京");
    EXPECT_EQ(DecipherFieldValue('\xFF' + EncipherFieldValue("東京")), "東京");
    EXPECT_EQ(EncipherFieldValue(""), "");
}

TEST(Xango, StructuredFormKeepsPunctuationAndWholeCharacters) {
    const auto encipher = [](const char* text) {
        return Txango::TransformStructured(text, Txango::TDirection::Encipher);
    };
    EXPECT_EQ(encipher("[a]=b="), "[" + Txango::Encipher("a") + "]=" + Txango::Encipher("b") + "=");
    // The second byte of "ー" is "[".
    EXPECT_EQ(Txango::TransformStructured(encipher("名前=タワー"), Txango::TDirection::Decipher), "名前=タワー");
}

TEST(Places, LandmarkCodesAndCoordinates) {
    EXPECT_EQ(CodeToLandmarkId("800000001"), "1");
    for (const char* other : {"800000000", "900000000", "2186", "x"})
        EXPECT_EQ(CodeToLandmarkId(other), "") << other;
    EXPECT_EQ(LandmarkIdToCode("1"), "800000001");
    EXPECT_EQ(LandmarkIdToCode("800000001"), "");
    EXPECT_EQ(FormatCoordinatePair(TCoordinateForm::Degrees, 12844805, 50274000), "35/40/48.05,139/39/0.00");
    EXPECT_EQ(FormatCoordinatePair(TCoordinateForm::Seconds, 12844805, 50274000), "502740.00,128448.05");
    EXPECT_TRUE(IsWithinJapanBounds(7353100, 55435100));
    EXPECT_FALSE(IsWithinJapanBounds(12844805, 0));
}

} // namespace
} // namespace norvel
