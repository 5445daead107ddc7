#include "ServerFixture.h"
#include "server/feeds/AirportLink.h"
#include "server/feeds/Osirase.h"

namespace norvel {
namespace {

using testing::ElementsAre;
using FeedsTest = TServerFixture;

TEST(NoticeLine, HoldsRunsOutPausesAndWraps) {
    TOsirase line({"東a", "b"});
    QStringList changes;
    int tick = 0;
    QObject::connect(&line, &TOsirase::TextChanged,
                     [&](const QString& text) { changes << QString::number(tick) + ":" + text; });
    for (tick = 1; tick <= 44; ++tick)
        line.Tick();
    line.AddNotice("急", true);
    for (; tick <= 55; ++tick)
        line.Tick();
    EXPECT_THAT(changes, ElementsAre("11:a", "12:", "23:b", "33:", "44:東a", "45:急", "55:"));
}

TEST_F(FeedsTest, OnlyASuccessfulFetchDeliversNotices) {
    stub.On("info.cgi",
            {TStubReply::Answer("2", "/INFO\n混雑\n/EOI\n"), TStubReply::Answer("1", "/INFO\n一\n二\n/EOI\n")});
    TOsirase line({"ようこそ"});
    TOsiraseGet fetch(session);
    QObject::connect(&fetch, &TOsiraseGet::NoticesFetched, &line, &TOsirase::SetNotices);
    for (const char* shown : {"ようこそ", "一"}) {
        fetch.FetchNotices();
        ASSERT_TRUE(WaitUntil([&] { return !fetch.IsRunning(); }));
        EXPECT_EQ(line.Text(), shown);
    }
}

TEST_F(FeedsTest, ANoticeReplyWithoutALineShowsItsNoticesOrKeepsTheShownOnes) {
    const QStringList lines =
        QString("/HEAD\nSC\t0\nSTATUS\tOK\n/EOH\n/INFO\n一\n二\n/EOI\n").split('\n', Qt::SkipEmptyParts);
    TOsirase line;
    TOsiraseGet fetch(session);
    QObject::connect(&fetch, &TOsiraseGet::NoticesFetched, &line, &TOsirase::SetNotices);
    for (qsizetype removed = 0; removed < lines.size(); ++removed) {
        QStringList without = lines;
        without.removeAt(removed);
        line.SetNotices({"前のお知らせ"});
        stub.On("info.cgi", TStubReply::Text(without.join('\n') + '\n'));
        fetch.FetchNotices();
        ASSERT_TRUE(WaitUntil([&] { return !fetch.IsRunning(); }));
        // A reply that cannot be read never passes for a day without notices.
        EXPECT_THAT(line.GetNotices(), testing::AnyOf(QStringList{"前のお知らせ"}, QStringList{"一", "二"},
                                                      QStringList{"一"}, QStringList{"二"}))
            << "without " << lines[removed].toStdString();
    }
    // A reply that says so has no notices.
    stub.On("info.cgi", TStubReply::Answer("0", "/INFO\n/EOI\n"));
    fetch.FetchNotices();
    ASSERT_TRUE(WaitUntil([&] { return !fetch.IsRunning(); }));
    EXPECT_THAT(line.GetNotices(), testing::IsEmpty());
}

TEST_F(FeedsTest, AirportLinksArriveAsAShiftJisFeed) {
    stub.On("airport_link.cgi", TStubReply::Text(R"(<?xml version="1.0" encoding="Shift_JIS"?>
        <rss version="2.0"><channel><title>羽田①～</title><item><title>バス</title><link>http://a/?x&amp;y</link></item></channel></rss>)"));
    const TNT_RSSReader feed = TAirportLink::RequestLinks(session, "1", "2");
    EXPECT_EQ(LastQuery("airport_link.cgi"), kSearchBlock + "&sf=1&st=2");
    EXPECT_EQ(feed.ChannelTitle, "羽田①～");
    ASSERT_EQ(feed.ItemCount(), 1);
    EXPECT_EQ(feed.Items[0].Link, "http://a/?x&y");
}

TEST(FeedReader, ReadsEveryFormatFromItsFirstItem) {
    const std::pair<const char*, const char*> cases[] = {
        {R"(<rss version="2.0"><channel><item><title>題</title><pubDate>Mon, 12 Dec 2005 10:00:00 +0900</pubDate></item></channel></rss>)",
         "RSS2.0|題| | |2005/12/12 10:00"},
        {R"(<rdf:RDF xmlns:rdf="r" xmlns="s" xmlns:dc="http://purl.org/dc/elements/1.1/"><channel/><item><link>l</link>
            <dc:creator>c</dc:creator><dc:date>2005-02-12T10:00:00+09:00</dc:date></item></rdf:RDF>)",
         "RSS1.0| |l|c|2005/02/12 10:00"},
        {R"(<rss xmlns:d="http://purl.org/dc/elements/1.1/"><channel/><item><title>t</title><d:creator>c</d:creator></item></rss>)",
         "RSS1.0|t| |c| "},
        {R"(<feed xmlns="http://purl.org/atom/ns#"><entry><title>t</title><link href="l"/><issued>x</issued></entry></feed>)",
         "ATOM|t|l| |"},
        {R"(<opml><body><outline title="t" htmlUrl="l"/></body></opml>)", "OPML|t|l| | "},
    };
    TNT_RSSReader reader;
    for (const auto& [xml, expected] : cases) {
        ASSERT_EQ(reader.Parse(xml), 1) << xml;
        const TFeedItem& item = reader.Items[0];
        EXPECT_EQ((QStringList{reader.FeedType + reader.FeedVersion, item.Title, item.Link, item.Creator, item.Date})
                      .join('|'),
                  expected);
    }
    const QByteArray deep = QByteArray("<a>").repeated(200'000) + QByteArray("</a>").repeated(200'000);
    for (const QByteArray& bad : {QByteArray(), QByteArray("<rss/>"), QByteArray("<rss><channel>"), deep})
        EXPECT_EQ(reader.Parse(bad), -1);
    EXPECT_EQ(reader.ItemCount(), 0);
}

TEST_F(FeedsTest, TheDumpOfAUtf8FeedIsShiftJis) {
    TNT_RSSReader reader;
    reader.DumpFile = sandbox.Path("dump.xml");
    EXPECT_EQ(reader.Parse(R"(<?xml version="1.0" encoding="UTF-8"?><rss><c><title>東</title></c></rss>)"), 0);
    EXPECT_EQ(reader.ChannelTitle, "東");
    EXPECT_EQ(ReadFileBytes(reader.DumpFile),
              "<?xml version=\"1.0\" encoding=\"Shift-JIS\"?><rss><c><title>\x93\x8C</title></c></rss>");
}

} // namespace
} // namespace norvel
