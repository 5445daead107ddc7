#include "foundation/text/ViaParams.h"

#include "support/Testing.h"

namespace norvel {
namespace {

TEST(ViaParams, KeepOnlyTheDoubleByteCharactersOfNames) {
    EXPECT_EQ(SanitizeViaNameParam("a%93%8C&x=%8B%9E;1;a"), "%93%8C%8B%9E;1;a");
    EXPECT_EQ(SanitizeViaNameParam("abc;12"), ";12");
    EXPECT_EQ(SanitizeViaStationsParam("%93%8Cx:1:2;abc:3"), "%93%8C:1:2;:3");
}

TEST(ViaParams, AnotherFormGivesNothing) {
    EXPECT_EQ(SanitizeViaNameParam("%93%8C"), "");
    EXPECT_EQ(SanitizeViaNameParam("%9;1"), "");
    EXPECT_EQ(SanitizeViaStationsParam("%93%8C:1;%8B%9E"), "");
}

} // namespace
} // namespace norvel
