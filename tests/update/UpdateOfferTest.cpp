#include "server/update/UpdateOffer.h"
#include "platform/Files.h"
#include "support/Testing.h"

namespace norvel {
namespace {

using testing::ElementsAre;

QStringList Keys(const THashString& table) {
    QStringList keys;
    for (const TEntryString& entry : table)
        keys << entry.Key + '=' + entry.Value;
    return keys;
}

TEST(UpdateOfferTest, OnlyNewerOrUnfinishedKindsAreOffered) {
    const THashString local{{"00", "20240101,00"}, {"10", "20240101,00"}, {"20", "20240101,01"},
                            {"30", "20240101,00"}, {"40", "20240101,00"}, {"Z0", "20230101,00"}};
    const THashString server{{"00", "20240201,http://x/a.cgi"},
                             {"10", "20240101,"},
                             {"20", "20240101,"},
                             {"30", ""},
                             {"40", "2024-2-1,http://x/b.cgi"},
                             {"Z0", "20240201,http://x/z.cgi"}};
    const TDataOffer offer = CompareDataVersions(server, local);
    EXPECT_THAT(Keys(offer.DownloadList), ElementsAre("00=20240101\thttp://x/a.cgi", "20=20240101\t"));
    EXPECT_THAT(Keys(offer.ServerDates), ElementsAre("00=20240201", "10=20240101", "20=20240101"));
    EXPECT_EQ(offer.WholeSet, "20230101\thttp://x/z.cgi");
}

TEST(UpdateOfferTest, TheWholeSetIsOfferedWhenEveryComparedKindIsNewerOrNoneIs) {
    const THashString local{{"00", "20240101,00"}};
    const THashString cases[] = {{{"00", "20240201,"}, {"Z0", "20240201,"}}, {{"PROGRAM", "20240201,"}}};
    for (const THashString& server : cases) {
        const THashString list = CompareDataVersions(server, local).DownloadList;
        EXPECT_EQ(list.GetCount(), 1);
        EXPECT_TRUE(list.ContainsKey("Z0"));
    }
}

TEST(UpdateOfferTest, TheProgramOfferKeepsOnlyWebAddresses) {
    const THashString reply{
        {"PROGVER", "4.10"}, {"PROGRAM", "20250101,file:///etc/passwd"}, {"LOGAPP", "https://x/log.cgi"}};
    const TProgramOffer offer = ReadProgramOffer(reply, "");
    EXPECT_TRUE(offer.Newer);
    EXPECT_EQ(offer.NewVersion + offer.NewDate, "4.120250101");
    EXPECT_EQ(offer.DownloadUrl, "");
    EXPECT_EQ(offer.DetailsUrl, "https://x/log.cgi");
    EXPECT_FALSE(ReadProgramOffer(reply, "20250101").Newer);
}

TEST(UpdateOfferTest, TheDataDateIsTheNewestInstalledOne) {
    TSandbox sandbox;
    EXPECT_EQ(FormatDataDate(GetLatestDataDate(sandbox.Folders())), "2002年01月01日");
    ASSERT_TRUE(WriteFileBytes(sandbox.Folders().InUserData("data.ini"),
                               "[norvelTarvo]\r\n00=20240316,00\r\n20=20250601,01\r\n30=x\r\n"));
    EXPECT_EQ(FormatDataDate(GetLatestDataDate(sandbox.Folders())), "2025年06月01日");
    EXPECT_EQ(FormatDataDate("2025"), "2002年01月01日");
}

} // namespace
} // namespace norvel
