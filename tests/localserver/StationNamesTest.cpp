#include "localserver/FeedFolder.h"
#include "localserver/export/Export.h"
#include "localserver/network/NameForms.h"
#include "localserver/network/Readings.h"
#include "platform/Codec.h"
#include "stations/db/Database.h"

#include <QProcess>

namespace norvel::localserver {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

TEST(NameForms, FoldWhatCodePage932LacksToWhatTravellersType) {
    const struct {
        const char16_t* Feed;
        const char16_t* Stored;
        bool Lossy;
    } cases[] = {
        {u"麴町", u"麹町", false},
        {u"\U00020BB7野", u"吉野", false},
        {u"辻\U000E0100堂", u"辻堂", false}, // an ideographic variation sequence
        {u"髙\uFE00島", u"髙島", false},     // a variation selector on a character that has a code
        {u"①番線", u"①番線", false},         // kept as code page 932 holds it
        {u"Café", u"Cafe", false},
        {u"駅\U0001F689前", u"駅前", true}, // a pictograph is left out
        {u"\U0002A6A5町", u"〓町", true},   // a character without any form in the code page
        {u"", u"", false},
    };
    for (const auto& each : cases) {
        bool lossy = !each.Lossy;
        const QString stored = FoldToCp932(QString::fromUtf16(each.Feed), &lossy);
        EXPECT_EQ(stored, QString::fromUtf16(each.Stored)) << QString::fromUtf16(each.Feed).toStdString();
        EXPECT_EQ(lossy, each.Lossy) << QString::fromUtf16(each.Feed).toStdString();
        EXPECT_TRUE(CanEncodeCp932(stored));
    }
}

// Names that code page 932 lacks reach no table as "?", and each that loses a character is told once.
TEST(StationNames, ExportNamesOutsideCodePage932AsTravellersTypeThem) {
    const TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\nw,麴町,34.7,135.0\nm,\U0002A6A5町,34.7,135.1\n"
                            "e,\U0002A6A5町,34.75,135.2\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\nr,\U00020BB7野線,2\n");
    const QTemporaryDir out;
    QProcess server;
    server.start(SuiteFolder() + "/norvel-server", {"export", "--network", feed.Path(), "--out", out.path()});
    ASSERT_TRUE(server.waitForFinished(120'000));
    ASSERT_EQ(server.exitCode(), 0) << server.readAllStandardError().toStdString();
    const QStringList warnings = QString::fromUtf8(server.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    EXPECT_THAT(warnings, testing::Contains(QString::fromUtf16(
                              u"norvel-server: stops.txt:3: stop_name \"\U0002A6A5町\" has characters that code page "
                              u"932 lacks; it is written \"〓町\"")));
    EXPECT_EQ(warnings.filter("code page 932").size(), 1);

    const TDatabase tables(out.path());
    QStringList names;
    for (const TRow& row : tables.Rows("SELECT D20_COL2 FROM D2000000 ORDER BY D20_COL1"))
        names += row.Deciphered(0);
    EXPECT_EQ(names.first(), "麹町");
    EXPECT_FALSE(names.join(',').contains('?')) << names.join(',').toStdString();
    EXPECT_EQ(tables.FirstRow("SELECT DF0_COL2 FROM DF000000").Deciphered(0), "吉野線");
}

TEST(Readings, AreGuessedInHiraganaOnlyWhereTheDictionaryKnowsEveryWord) {
    TReadingGuesser guesser;
    ASSERT_TRUE(guesser.IsReady()) << "install " << kReadingDictionaryPackage;
    const std::pair<const char*, const char*> cases[] = {
        {"中野", "なかの"},
        {"羽田空港第1・第2ターミナル", "はねだくうこうだいいちだいにたーみなる"},
        {"市ヶ谷", "いちがや"},
        {"押上（スカイツリー前）", "おしあげすかいつりーまえ"},
        {"YRP野比", ""}, // no reading of the letters
        {"", ""},
    };
    for (const auto& [name, reading] : cases)
        EXPECT_EQ(guesser.Guess(name), reading) << name;
    EXPECT_FALSE(TReadingGuesser("/nonexistent").IsReady());
    EXPECT_EQ(TReadingGuesser("/nonexistent").Guess("中野"), "");
}

// The feed's reading wins; the others are guessed, counted and listed for the user to correct.
TEST(Readings, GuessedAtExportAreListedAsTranslations) {
    const TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\nw,等々力,34.7,135.0\nm,中野,34.7,135.1\n"
                            "e,YRP野比,34.7,135.2\n");
    feed.Write("translations.txt", "table_name,field_name,language,translation,record_id\n"
                                   "stops,stop_name,ja-Hrkt,トドロキ,w\n");
    const QTemporaryDir out;
    QProcess server;
    server.start(SuiteFolder() + "/norvel-server", {"export", "--network", feed.Path(), "--out", out.path()});
    ASSERT_TRUE(server.waitForFinished(120'000));
    ASSERT_EQ(server.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(server.readAllStandardError()),
              "norvel-server: 1 reading was guessed by the dictionary; check " +
                  QDir(out.path()).filePath(kGuessedReadingsFile) +
                  " and add its rows to the feed's translations.txt\n");

    const TDatabase tables(out.path());
    QStringList readings;
    for (const TRow& row : tables.Rows("SELECT D20_COL3 FROM D2000000 ORDER BY D20_COL1"))
        readings += row.Deciphered(0);
    EXPECT_THAT(readings, ElementsAre("トドロキ;とどろき", "なかの", "YRP野比"));
    EXPECT_EQ(ReadFileBytes(QDir(out.path()).filePath(kGuessedReadingsFile)),
              "table_name,field_name,language,translation,field_value\nstops,stop_name,ja-Hrkt,なかの,中野\n");

    // The list is rows of a translations.txt: added to the feed, its readings are the feed's own.
    feed.Write("translations.txt", *ReadFileBytes(QDir(out.path()).filePath(kGuessedReadingsFile)));
    const TNetwork network = feed.Load();
    EXPECT_EQ(network.Stations[1].Reading, "なかの");
    EXPECT_EQ(network.GuessedReadings.size(), 1); // 等々力 now
}

} // namespace
} // namespace norvel::localserver
