#include "localserver/FeedFolder.h"
#include "localserver/SampleClient.h"
#include "localserver/export/Export.h"
#include "localserver/network/NameForms.h"
#include "localserver/network/Readings.h"
#include "platform/Codec.h"
#include "stations/db/Database.h"
#include "stations/lists/IncrementalSearch.h"

#include <QProcess>
#include <array>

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
        // Letters that have no accent to drop
        {u"Bøur Sandavágur Æðuvík Þórshöfn", u"Bour Sandavagur AEduvik Thorshofn", false},
        {u"Straße Łódź", u"Strasse Lodz", false},
        {u"Скопје Њивице Київ Қарағанды", u"Скопjе Njивице Киiв Караганды", false},
        // Arrows between names, as the arrow of their direction
        {u"Adjamé ↔ Treichville", u"Adjame ⇔ Treichville", false},
        {u"Fairfax ➜ Canal ⬅ Larkspur", u"Fairfax → Canal ← Larkspur", false},
    };
    for (const auto& each : cases) {
        bool lossy = !each.Lossy;
        const QString stored = FoldToCp932(QString::fromUtf16(each.Feed), &lossy);
        EXPECT_EQ(stored, QString::fromUtf16(each.Stored)) << QString::fromUtf16(each.Feed).toStdString();
        EXPECT_EQ(lossy, each.Lossy) << QString::fromUtf16(each.Feed).toStdString();
        EXPECT_TRUE(CanEncodeCp932(stored));
    }
    // No letter of the Latin and Cyrillic alphabets becomes "〓".
    QStringList lost;
    for (const auto& [first, last] : {std::pair(0xC0, 0x24F), std::pair(0x1E00, 0x1EFF), std::pair(0x400, 0x52F)}) {
        for (char32_t letter = char32_t(first); letter <= char32_t(last); ++letter) {
            const QString text = QString::fromUcs4(&letter, 1);
            bool lossy = false;
            if (QChar::isLetter(letter) && (FoldToCp932(text, &lossy), lossy))
                lost += text;
        }
    }
    EXPECT_THAT(lost, testing::IsEmpty()) << lost.join(' ').toStdString();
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
    EXPECT_TRUE(names.contains("麹町")) << names.join(',').toStdString();
    EXPECT_FALSE(names.join(',').contains('?')) << names.join(',').toStdString();
    EXPECT_EQ(tables.FirstRow("SELECT DF0_COL2 FROM DF000000").Deciphered(0), "吉野線");
}

// A stop that no trip calls at is no place to travel from or to: the export leaves it out, told as a route without
// trips is, and the rows of the side tables that name it with it. One that only workdays serve stays.
TEST(StationNames, OfferNoStationThatNoTripCallsAt) {
    const TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\nw,西,34.7,135.0\nm,中,34.7,135.1\n"
                            "e,東,34.7,135.2\nx,旧港,34.702,135.0\ns,臨時,34.8,135.3\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\nr,all,t\nr,work,h\n");
    feed.WriteStopTimes("t,8:00:00,8:00:00,w,1\nt,8:10:00,8:11:00,m,2\nt,8:20:00,8:20:00,e,3\n"
                        "h,9:00:00,9:00:00,e,1\nh,9:30:00,9:30:00,s,2\n");
    feed.Write("transfers.txt", "from_stop_id,to_stop_id,transfer_type,min_transfer_time\nx,w,2,120\nw,x,2,120\n");
    feed.Write("spots.txt", "stop_id,category,name\nx,1,公園\nw,1,公園\n");
    const QTemporaryDir out;
    QProcess server;
    server.start(SuiteFolder() + "/norvel-server", {"export", "--network", feed.Path(), "--out", out.path()});
    ASSERT_TRUE(server.waitForFinished(120'000));
    ASSERT_EQ(server.exitCode(), 0) << server.readAllStandardError().toStdString();
    EXPECT_THAT(QString::fromUtf8(server.readAllStandardError()).split('\n', Qt::SkipEmptyParts),
                testing::Contains("norvel-server: stops.txt:5: no trip calls at stop_id \"x\"; the stop is left out"));

    const TDatabase tables(out.path());
    QStringList names;
    for (const TRow& row : tables.Rows("SELECT D20_COL2 FROM D2000000 ORDER BY D20_COL1"))
        names += row.Deciphered(0);
    EXPECT_THAT(names, UnorderedElementsAre("西", "中", "東", "臨時"));
    EXPECT_EQ(tables.Rows("SELECT D50_COL1 FROM D5000000").size(), 1);
    EXPECT_EQ(tables.Rows("SELECT D60_COL1 FROM D6000000").size(), 4);
}

// Stations named in other scripts and with letters that code page 932 lacks are found by Latin typing, as readings
// are: by the feed's translations, by a Latin spelling of Cyrillic, and by their names as travellers type them.
TEST(StationNames, InOtherScriptsAreFoundByTheirLatinNames) {
    const TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\nw,Скопје,42.0,21.4\nm,Битола,41.0,21.3\n"
                            "e,Bøur,62.09,-7.37\n");
    feed.Write("agency.txt", "agency_name,agency_timezone\nМЖ,Europe/Skopje\n");
    feed.Write("translations.txt", "table_name,field_name,language,translation,record_id\n"
                                   "stops,stop_name,en,Skopje,w\nstops,stop_name,fo,Bøur,e\n");
    const QTemporaryDir out;
    QProcess server;
    server.start(SuiteFolder() + "/norvel-server", {"export", "--network", feed.Path(), "--out", out.path()});
    ASSERT_TRUE(server.waitForFinished(120'000));
    ASSERT_EQ(server.exitCode(), 0) << server.readAllStandardError().toStdString();
    EXPECT_FALSE(QString::fromUtf8(server.readAllStandardError()).contains("code page 932"));

    const TDatabase tables(out.path());
    std::vector<TStationEntry> stations;
    for (const TRow& row : tables.Rows("SELECT D20_COL1, D20_COL2, D20_COL3, D20_COL4 FROM D2000000"))
        stations.push_back({row.Text(0), row.Deciphered(1), row.Deciphered(2), row.Deciphered(3)});
    const std::pair<const char*, const char*> cases[] = {
        {"skop", "Скопjе"}, {"Скопје", "Скопjе"}, {"bitola", "Битола"}, {"bour", "Bour"}, {"Bøur", "Bour"},
    };
    for (const auto& [typed, found] : cases) {
        QStringList matches;
        for (const TStationEntry& station : stations)
            if (IncSearchMatchAny(SearchTextsOf(typed, {}), station) != TMatch::None)
                matches += station.Name;
        EXPECT_THAT(matches, ElementsAre(found)) << typed;
    }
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
    // A timetable that has not ended, of which the export says nothing more.
    feed.Write("calendar.txt",
               "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
               "all,1,1,1,1,1,1,1,20250101,20991231\n");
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
    // In any order: the busiest station takes code 149.
    EXPECT_THAT(readings, testing::UnorderedElementsAre("トドロキ;とどろき", "なかの", "YRP野比"));
    EXPECT_EQ(ReadFileBytes(QDir(out.path()).filePath(kGuessedReadingsFile)),
              "table_name,field_name,language,translation,field_value\nstops,stop_name,ja-Hrkt,なかの,中野\n");

    // The list is rows of a translations.txt: added to the feed, its readings are the feed's own.
    feed.Write("translations.txt", *ReadFileBytes(QDir(out.path()).filePath(kGuessedReadingsFile)));
    const TNetwork network = feed.Load();
    EXPECT_EQ(network.Stations[1].Reading, "なかの");
    EXPECT_EQ(network.GuessedReadings.size(), 1); // 等々力 now
}

// Some feeds write their readings in half-width katakana, the sound marks apart; they are read as the kana they are,
// by a station's stop or by its name.
TEST(Readings, InHalfWidthKatakanaAreReadAsKana) {
    const TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\nw,西八王子,34.7,135.0\nm,中野,34.7,135.1\n"
                            "e,東,34.7,135.2\n");
    feed.Write("translations.txt", "table_name,field_name,language,translation,record_id,field_value\n"
                                   "stops,stop_name,ja-Hrkt,ﾆｼﾊﾁｵｳｼﾞ,w,\nstops,stop_name,ja-Hrkt,ﾅｶﾉ,,中野\n"
                                   "stops,stop_name,ja-Hrkt,ひがし,e,\n");
    const TNetwork network = feed.Load();
    QStringList readings;
    for (const TNetStation& station : network.Stations)
        readings += station.Reading;
    EXPECT_THAT(readings, testing::UnorderedElementsAre("ニシハチオウジ;にしはちおうじ", "ナカノ;なかの", "ひがし"));
}

} // namespace
} // namespace norvel::localserver

namespace norvel::localserver {
namespace {

/// One feed that holds every way in which feeds name and group their stations and lines.
class TNamingFeed : public TFeedFolder {
public:
    TNamingFeed() {
        Write("agency.txt", "agency_id,agency_name\nA,東都交通\nB,湾岸鉄道\n");
        Write("stops.txt",
              "stop_id,stop_name,stop_lat,stop_lon,location_type,parent_station\n"
              "OA,押上,35.7100,139.8130,1,\nOA1,押上,35.7100,139.8130,0,OA\n"
              "OB,押上（スカイツリー前）,35.7105,139.8135,1,\nOB1,押上（スカイツリー前）,35.7105,139.8135,0,OB\n"
              "OC,押上〈スカイツリー前〉,35.7110,139.8140,0,\n"
              "HA,本町,35.7000,139.7800,1,\nHA1,本町,35.7000,139.7800,0,HA\n" // kept apart from its namesake
              "HB,本町,35.7060,139.7800,1,\nHB1,本町,35.7060,139.7800,0,HB\n" // 670 m away
              "IT,入谷,35.7200,139.7900,0,\nIK,入谷,35.4500,139.6400,0,\n"
              "K1,市ケ谷,35.6900,139.7350,0,\nK2,市ヶ谷,35.6905,139.7355,0,\nKO,麴町,35.6840,139.7370,0,\n"
              "H3,羽田空港第3ターミナル,35.5440,139.7680,0,\nTT,Tokyo Teleport,35.6270,139.7790,0,\n");
        Write("transfers.txt", "from_stop_id,to_stop_id,transfer_type,min_transfer_time\n"
                               "OA1,OB1,2,300\nOB,OC,2,240\nK1,K2,2,180\n");
        Write("routes.txt", "route_id,agency_id,route_short_name,route_long_name,route_type,route_desc\n"
                            "ra,A,,東西線,1,\nrb,B,,東西線,1,\nrh1,A,,本線,2,市ケ谷と麴町を結ぶ路線です。\n"
                            "rh2,A,,本線,2,\nrg,B,G,銀座線,1,\n");
        Write("trips.txt", "route_id,service_id,trip_id\nra,all,ta\nrb,all,tb\nrb,all,tc\nrh1,all,th1\n"
                           "rh2,all,th2\nrg,all,tg\n");
        // At 押上 the feed's five minutes between the operators' platforms miss the 8:14 by a minute.
        WriteStopTimes("ta,8:00:00,8:00:00,IT,1\nta,8:05:00,8:05:00,HA1,2\nta,8:10:00,8:10:00,OA1,3\n"
                       "tb,8:14:00,8:14:00,OB1,1\ntb,8:19:00,8:19:00,HB1,2\ntb,8:50:00,8:50:00,IK,3\n"
                       "tc,8:30:00,8:30:00,OB1,1\ntc,8:35:00,8:35:00,HB1,2\ntc,9:06:00,9:06:00,IK,3\n"
                       "th1,8:00:00,8:00:00,KO,1\nth1,8:05:00,8:05:00,K1,2\n"
                       "th2,8:15:00,8:15:00,K2,1\nth2,8:30:00,8:30:00,H3,2\n"
                       "tg,8:00:00,8:00:00,TT,1\ntg,8:20:00,8:20:00,H3,2\n");
    }
};

} // namespace
} // namespace norvel::localserver

namespace norvel::localserver {
namespace {

QString Export(const TFeedFolder& feed, const QString& out) {
    QProcess server;
    server.start(SuiteFolder() + "/norvel-server", {"export", "--network", feed.Path(), "--out", out});
    if (!server.waitForFinished(120'000) || server.exitCode() != 0)
        throw TError("export failed: " + QString::fromUtf8(server.readAllStandardError()));
    return QString::fromUtf8(server.readAllStandardError());
}

TEST(StationNames, JoinWhatTheFeedJoinsAndTellNamesakesApartAsTravellersDo) {
    const TNamingFeed feed;
    const QTemporaryDir out;
    Export(feed, out.path());
    const TDatabase tables(out.path());
    QStringList stations;
    QList<TStationEntry> entries;
    for (const TRow& row :
         tables.Rows("SELECT D20_COL1, D20_COL2, D20_COL3, D20_COL4 FROM D2000000 ORDER BY D20_COL1")) {
        stations += row.Deciphered(1) + " | " + row.Deciphered(3);
        entries += {row.Text(0), row.Deciphered(1), row.Deciphered(2), row.Deciphered(3)};
    }
    EXPECT_THAT(stations, testing::UnorderedElementsAre(
                              "押上 | 押上（スカイツリー前）;押上〈スカイツリー前〉", "本町(東都交通) | 本町",
                              "本町(湾岸鉄道) | 本町", "入谷(東京都) | 入谷", "入谷(神奈川県) | 入谷",
                              "市ケ谷 | 市ヶ谷", "麹町 | ", "羽田空港第3ターミナル | 羽田空港第３ターミナル",
                              "Tokyo　Teleport | Ｔｏｋｙｏ　Ｔｅｌｅｐｏｒｔ;Tokyo Teleport"));
    // Each spelling, width and reading finds its station in the station inputs.
    const std::pair<const char*, const char*> typed[] = {
        {"押上〈", "押上"},
        {"oshiage", "押上"},
        {"市ヶ谷", "市ケ谷"},
        {"ichigaya", "市ケ谷"},
        {"入谷", "入谷(東京都),入谷(神奈川県)"},
        {"羽田空港第３", "羽田空港第3ターミナル"},
        {"Tokyo Teleport", "Tokyo　Teleport"},
        {"麴町", "麹町"}, // typed as the feed spells it
        {"kouji", "麹町"},
    };
    for (const auto& [text, expected] : typed) {
        QStringList found;
        for (const TChoice& choice : nrv_t2{TStationLists(entries)}.Search(text))
            found += choice.Name;
        EXPECT_EQ(found.join(','), expected) << text;
    }

    QStringList lines;
    for (const TRow& row : tables.Rows("SELECT DF0_COL2 FROM DF000000 ORDER BY DF0_COL1"))
        lines += row.Deciphered(0);
    EXPECT_THAT(lines, ElementsAre("東西線(東都交通)", "東西線(湾岸鉄道)", "本線", "G　銀座線"));

    const TNetwork network = feed.Load();
    EXPECT_EQ(network.Stations[0].ChangeMinutes, 5);
    EXPECT_EQ(network.Lines[2].Nickname, ""); // a sentence
    EXPECT_EQ(network.Stations[0].Reading, "おしあげ");
    EXPECT_EQ(network.Stations[5].Reading, "いちがや");
}

// Without transfers.txt, namesakes within walking distance are one, and a stop joins the nearest of two.
TEST(StationNames, JoinNearbyNamesakesOfAFeedWithoutTransfersToTheNearest) {
    // 駅前 a and c lie 800 m apart; b lies 450 m from a and 350 m from c, whether the feed lists it before c or after.
    const char* a = "a,駅前,35.0,139.0\n";
    const char* b = "b,駅前,35.0,139.00494\n";
    const char* c = "c,駅前,35.0,139.00878\n";
    for (const auto& order : {std::array{a, c, b}, std::array{a, b, c}}) {
        const TFeedFolder feed;
        feed.Write("stops.txt", QByteArray("stop_id,stop_name,stop_lat,stop_lon\n") + order[0] + order[1] + order[2] +
                                    "z,駅前,35.0,139.1\n");
        feed.WriteStopTimes("t,8:00:00,8:00:00,a,1\nt,8:10:00,8:10:00,b,2\nt,8:20:00,8:20:00,c,3\n"
                            "t,8:30:00,8:30:00,z,4\n");
        const TNetwork network = feed.Load();
        const QByteArray listed = QByteArray(order[0]).left(1) + order[1][0] + order[2][0];
        ASSERT_EQ(network.Stations.size(), 3) << listed.constData();
        const std::vector<TCall>& calls = network.Patterns.at(0).Calls;
        EXPECT_NE(calls[0].Station, calls[2].Station) << listed.constData();
        EXPECT_EQ(calls[1].Station, calls[2].Station) << listed.constData(); // c's station, not a's
        EXPECT_THAT((QStringList{network.Stations[0].Name, network.Stations[1].Name, network.Stations[2].Name}),
                    ElementsAre("駅前", "駅前(2)", "駅前(3)"));
    }
}

// Poles across the street from each other are one station in whatever order the feed lists them, though each lies
// nearer a different namesake: P and Q lie 75 m apart, A 260 m west of P and B 225 m east of Q, 560 m from A.
TEST(StationNames, JoinPolesAcrossTheStreetWhateverTheOrderOfTheFeed) {
    const std::map<char, const char*> stops = {{'A', "A,市場前,35.0,139.0\n"},
                                               {'P', "P,市場前,35.0,139.002854\n"},
                                               {'Q', "Q,市場前,35.0,139.003678\n"},
                                               {'B', "B,市場前,35.0,139.006148\n"}};
    for (const char* order : {"ABPQ", "BAQP", "PABQ", "QBPA"}) {
        const TFeedFolder feed;
        QByteArray rows = "stop_id,stop_name,stop_lat,stop_lon\n";
        for (const char* stop = order; *stop; ++stop)
            rows += stops.at(*stop);
        feed.Write("stops.txt", rows);
        feed.WriteStopTimes("t,8:00:00,8:00:00,A,1\nt,8:10:00,8:10:00,P,2\nt,8:20:00,8:20:00,Q,3\n"
                            "t,8:30:00,8:30:00,B,4\n");
        const TNetwork network = feed.Load();
        const std::vector<TCall>& calls = network.Patterns.at(0).Calls;
        ASSERT_EQ(calls.size(), 4) << order;
        EXPECT_EQ(calls[1].Station, calls[2].Station) << order;
        EXPECT_EQ(calls[2].Station, calls[3].Station) << order;
        EXPECT_NE(calls[0].Station, calls[3].Station) << order; // 560 m apart
    }
}

// The server that serves the feed answers with the same names, and changes at 押上 in the feed's time.
TEST(StationNames, AreTheNamesOfTheRouteReplies) {
    const TNamingFeed feed;
    const QTemporaryDir out;
    Export(feed, out.path());
    const TDatabase tables(out.path());
    const auto code = [&](const QString& name) {
        return tables.FirstRow("SELECT D20_COL1 FROM D2000000 WHERE D20_COL2 = ?", {SqlEnciphered(name)}).Text(0);
    };
    const TSandbox sandbox;
    const TLocalServer server(sandbox, TLocalServer::kUsualTime, feed.Path());
    TServerSession session(sandbox.Folders(), TSettings());
    session.SetCurrentDate(TLocalServer::kUsualDate);
    THashString params{{"history_off", "1"}};
    session.AddCommonSearchParams(params);
    for (const auto& [key, value] : THashString{{"api", "Norikae"},
                                                {"SF", code("入谷(東京都)")},
                                                {"ST", code("入谷(神奈川県)")},
                                                {"DT", TLocalServer::kUsualDate},
                                                {"TM", "0800"},
                                                {"PN", "1"}})
        params.Put(key, value);
    TNorikae request(session, params);
    request.Execute();
    const TTrainDoc result = std::move(*request.GetResult());
    ASSERT_EQ(result.Status, "0");
    EXPECT_EQ(result.Condition->StationFrom->StationName, "入谷(東京都)");
    QStringList legs;
    for (const TLine& leg : *result.RouteList->First().LineList)
        legs += leg.StationFrom->StationName + ' ' + leg.LineName + ' ' + leg.StationTo->StationName + ' ' +
                leg.StationTo->Time->Hour + ':' + leg.StationTo->Time->Minute;
    EXPECT_THAT(legs,
                ElementsAre("入谷(東京都) 東西線(東都交通) 押上 8:10", "押上 東西線(湾岸鉄道) 入谷(神奈川県) 9:06"));
}

} // namespace
} // namespace norvel::localserver
