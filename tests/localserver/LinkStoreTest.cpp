#include "localserver/endpoints/LinkStore.h"
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace norvel::localserver {
namespace {

const QDate kToday(2025, 6, 11);

// A server that starts again finds the routes that have not expired; a damaged line costs only itself, and is kept.
TEST(LinkStore, OutlivesTheServerAndKeepsWhatItCannotRead) {
    const QTemporaryDir folder;
    const QString file = folder.filePath("shared-routes.txt");
    QString week, today, gone;
    {
        TLinkStore links(file, kToday);
        week = links.Add("<p>一週間</p>\n<p>二行目</p>", kToday.addDays(7), kToday);
        today = links.Add("<p>今日まで</p>", kToday, kToday);
        gone = links.Add("<p>昨日まで</p>", kToday.addDays(-1), kToday.addDays(-2));
        EXPECT_EQ(links.Find(gone, kToday), "");
        EXPECT_EQ(links.Find("no" + week, kToday), "");
    }
    QByteArray bytes = *ReadFileBytes(file);
    bytes.insert(0, "broken\tline\n");
    ASSERT_TRUE(WriteFileBytes(file, bytes));

    TLinkStore again(file, kToday);
    EXPECT_EQ(again.Find(week, kToday), "<p>一週間</p>\n<p>二行目</p>");
    EXPECT_EQ(again.Find(today, kToday), "<p>今日まで</p>");
    EXPECT_EQ(again.Find(today, kToday.addDays(1)), "");
    EXPECT_EQ(ReadFileBytes(file + ".damaged"), "broken\tline\n");

    // The start dropped those that expired from the file, and kept the others.
    const QString next = again.Add("<p>次</p>", kToday.addDays(8), kToday.addDays(1));
    const TLinkStore third(file, kToday.addDays(1));
    EXPECT_EQ(third.Find(week, kToday.addDays(1)), "<p>一週間</p>\n<p>二行目</p>");
    EXPECT_EQ(third.Find(next, kToday.addDays(1)), "<p>次</p>");
    EXPECT_FALSE(ReadFileBytes(file)->contains(gone.toLatin1()));
}

// The damaged lines of each start join those that an earlier one kept; where they cannot be kept beside the file, they
// stay in it.
TEST(LinkStore, KeepsTheDamagedLinesOfEveryStart) {
    const QTemporaryDir folder;
    const QString file = folder.filePath("shared-routes.txt");
    const QString kept = file + ".damaged";
    QString id;
    {
        TLinkStore links(file, kToday);
        id = links.Add("<p>経路</p>", kToday.addDays(7), kToday);
    }
    const QByteArray sound = *ReadFileBytes(file);
    for (const QByteArray damage : {"first\tdamage", "second\tdamage", "first\tdamage"}) {
        ASSERT_TRUE(WriteFileBytes(file, damage + '\n' + sound));
        EXPECT_EQ(TLinkStore(file, kToday).Find(id, kToday), "<p>経路</p>");
        EXPECT_EQ(ReadFileBytes(file), sound);
    }
    EXPECT_EQ(ReadFileBytes(kept), "first\tdamage\nsecond\tdamage\n");

    ASSERT_TRUE(QFile::remove(kept) && QDir().mkpath(kept));
    ASSERT_TRUE(WriteFileBytes(file, "third\tdamage\n" + sound));
    EXPECT_EQ(TLinkStore(file, kToday).Find(id, kToday), "<p>経路</p>");
    EXPECT_EQ(ReadFileBytes(file), "third\tdamage\n" + sound);
}

// A new route goes to the end of the file, which is not written anew; a file of many more lines than are kept is.
TEST(LinkStore, AddsEachRouteAtTheEndOfItsFile) {
    const QTemporaryDir folder;
    const QString file = folder.filePath("shared-routes.txt");
    TLinkStore links(file, kToday);
    (void)links.Add("<p>一</p>", kToday.addDays(7), kToday);
    // A file replaced by another would leave this one as it was.
    QFile opened(file);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    const QByteArray first = opened.readAll();
    const QString second = links.Add("<p>二</p>", kToday.addDays(7), kToday);
    ASSERT_TRUE(opened.seek(0));
    const QByteArray both = opened.readAll();
    EXPECT_TRUE(both.startsWith(first) && both.size() > first.size());
    EXPECT_EQ(both.count('\n'), 2);
    EXPECT_EQ(TLinkStore(file, kToday).Find(second, kToday), "<p>二</p>");

    for (int i = 0; i < 2100; ++i)
        (void)links.Add("<p>多</p>", kToday.addDays(7), kToday);
    EXPECT_LE(ReadFileBytes(file)->count('\n'), 2000);
    EXPECT_EQ(TLinkStore(file, kToday).Find(second, kToday), "");
}

// A file that cannot be written leaves the route served until the server ends.
TEST(LinkStore, ServesARouteThatCannotBeSaved) {
    const QTemporaryDir folder;
    TLinkStore links(folder.filePath("no-such-folder/shared-routes.txt"), kToday);
    const QString id = links.Add("<p>経路</p>", kToday.addDays(7), kToday);
    EXPECT_EQ(links.Find(id, kToday), "<p>経路</p>");
}

} // namespace
} // namespace norvel::localserver
