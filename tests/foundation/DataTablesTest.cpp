#include "foundation/tables/ColorTables.h"
#include "foundation/tables/PictureNames.h"
#include "foundation/tables/PlaceTables.h"
#include "foundation/tables/PrintTemplates.h"
#include "foundation/text/CommaText.h"
#include "foundation/text/TextLines.h"
#include "foundation/text/Xango.h"
#include "platform/Files.h"
#include "support/Testing.h"

namespace norvel {
namespace {

using testing::ElementsAre;

class DataTablesTest : public testing::Test {
protected:
    void WriteProgramFile(const QString& name, const QByteArray& content = {}) {
        QDir().mkpath(QFileInfo(folders.InProgram(name)).path());
        ASSERT_TRUE(WriteFileBytes(folders.InProgram(name), content));
    }

    TSandbox sandbox;
    const TFolders& folders = sandbox.Folders();
};

TEST_F(DataTablesTest, TheBuiltFilesReadBack) {
    const TFolders suite{SuiteFolder(), folders.UserData};
    TIntHashTable colors;
    ASSERT_TRUE(LoadKindColorTable(suite, colors));
    EXPECT_EQ(ColorToHtml(colors.GetValue("ライナー")), "#9C27A0");
    EXPECT_EQ(LoadRailKindNames(suite).value(0), "徒歩");
    EXPECT_EQ(std::ssize(LoadTickerColorList(suite.Program)),
              ReadLinesOrNone(suite.InProgram("TickerColors.txt")).size());
    EXPECT_EQ(LoadTickerColors(suite.Program, {}).Text, 0xFFFFFF);
}

TEST_F(DataTablesTest, BadLinesAreSkipped) {
    WriteProgramFile("norvelKindColor.ini", "[s]\r\n" + EncipherFieldValue("特急") + "=" +
                                                EncipherFieldValue("FF0000") + "\r\n" + EncipherFieldValue("急行") +
                                                "=" + EncipherFieldValue("F00") + "\r\n");
    TIntHashTable colors;
    ASSERT_TRUE(LoadKindColorTable(folders, colors));
    EXPECT_THAT(colors.GetKeys(), ElementsAre("特急"));
    EXPECT_EQ(colors.GetValue("特急"), 255);

    ASSERT_TRUE(WriteEncipheredLines(folders.InProgram("TickerColors.txt"),
                                     {"", "赤,clRed,0", "赤,1,2", "青,blue,0", "緑,1,2,3"}));
    const std::vector<TTickerColors> schemes = LoadTickerColorList(folders.Program);
    ASSERT_EQ(schemes.size(), 1u);
    EXPECT_EQ(schemes[0].Text, 255);

    ASSERT_TRUE(WriteEncipheredLines(folders.InUserData("DR000000.TXT"),
                                     {"1,羽田,10,2", "2,成田,x,2", "9999,関東,9,2", "3,短,1"}));
    const std::vector<TAirportRow> airports = LoadAirportGrid(folders);
    ASSERT_EQ(airports.size(), 2u);
    EXPECT_TRUE(airports[0].IsHeading());
    EXPECT_EQ(airports[1].Name, "羽田");

    ASSERT_TRUE(WriteEncipheredLines(folders.InProgram("LineMapArea.txt"), {"kansai,2", "broken"}));
    EXPECT_EQ(LoadLineMapAreas(folders).GetValue("2"), "kansai");
}

TEST_F(DataTablesTest, PicturesFallBackWhenTheirFilesAreMissing) {
    ASSERT_TRUE(
        WriteEncipheredLines(folders.InProgram("RailKindData.txt"), {"1,バス,bmp\\lm_bus.bmp", "2,船,bmp\\ship.bmp"}));
    WriteProgramFile("bmp/lm_bus.bmp");
    EXPECT_EQ(GetRailKindBitmap(folders, "バス"), "lm_bus.bmp");
    EXPECT_EQ(GetRailKindBitmap(folders, "船"), "walk.bmp");
    EXPECT_EQ(GetRailKindBitmap(folders, "馬"), "");

    QString name =
        LookupAirlineImage({{"a", "SKY,", "sky.bmp"}, {"b", "X,SKYNET", "net.bmp"}, {"c", ",", "c.bmp"}}, "SKYNET12便");
    EXPECT_FALSE(ResolveAirlineButtonImage(folders, name));
    EXPECT_EQ(name, "NET");
    for (const char* file : {"airline_enable", "airline_down", "net_enable"})
        WriteProgramFile(QString("bmp/%1.bmp").arg(file));
    EXPECT_TRUE(ResolveAirlineButtonImage(folders, name = "net.bmp"));
    EXPECT_EQ(name, "airline");
}

TEST_F(DataTablesTest, TemplatesAreFoundAgainFromAFolderThatCodePage932CannotSpell) {
    const TFolders foreign{sandbox.Path("한글 폴더"), folders.UserData};
    const QString page = folders.InUserData("page.PRN");
    ASSERT_TRUE(WriteTextLines(page, {"\"東京\"", "second"}));
    ASSERT_TRUE(AppendPrintTemplates(foreign, page, false, TTimetableKind::Air, TPrintType::A4Small));
    const QStringList lines = ReadLinesOrNone(page);
    const QStringList fields = SplitCommaText(lines.value(0));
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(ResolvePrintTemplate(foreign, fields[2]), foreign.Program + "/print/timetable_Air_print_s_template.txt");
    EXPECT_EQ(lines.value(1), "second");
    EXPECT_THAT(PrintTemplateNames(false, TTimetableKind::StationCompact, TPrintType::Pocket),
                ElementsAre("timetable_p_template.txt"));
    EXPECT_THAT(PrintTemplateNames(false, TTimetableKind::Bus), ElementsAre("timetable_bus_m_template.txt"));

    WriteProgramFile("print/Size_template.txt", "a{@FontSize%}b{@FontSize%}\r\n");
    ASSERT_TRUE(WriteFontSizeCss(folders, 125));
    EXPECT_EQ(ReadFileBytes(folders.InProgram("print/Size.css")), "a{125%}b{125%}\r\n");
}

} // namespace
} // namespace norvel
