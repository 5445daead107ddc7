#include "platform/Codec.h"
#include "support/Testing.h"

namespace norvel {

TEST(Codec, EncodesWhatInputMethodsType) {
    const std::pair<QString, QByteArray> cases[] = {{"〜", "8160"},
                                                    {"～", "8160"},
                                                    {"−", "817c"},
                                                    {"－", "817c"},
                                                    {"①", "8740"},
                                                    {"髙", "fbfc"},
                                                    {"¥", "5c"},
                                                    {"ｱ", "b1"},
                                                    {"😀a", "3f61"},
                                                    {"한", "3f"},
                                                    {"あ\x1A\x7F", "82a01a7f"}};
    for (const auto& [text, hex] : cases)
        EXPECT_EQ(EncodeCp932(text).toHex(), hex) << text.toStdString();
    EXPECT_EQ(DecodeCp932(EncodeCp932("髙島町①〜−\\~")), "髙島町①～－\\~");
    EXPECT_TRUE(CanEncodeCp932("髙?"));
    EXPECT_FALSE(CanEncodeCp932("髙😀"));
}

TEST(Codec, MarksBytesThatStartNoCharacter) {
    EXPECT_EQ(DecodeCp932("a\x82"), "a\uFFFD");
    EXPECT_EQ(DecodeCp932("\xFF\x82\xA0"), "\uFFFDあ");
}

TEST(Codec, CutsAndOrdersByBytes) {
    EXPECT_EQ(CutToCp932Bytes("a東京", 4), "a東");
    EXPECT_EQ(CutToCp932Bytes("a東京", 5), "a東京");
    EXPECT_EQ(CutToCp932Bytes("東", 1), "");
    EXPECT_LT(CompareCp932("亜", "一"), 0);
}

} // namespace norvel
