#include "tickboard/Board.h"
#include "tickboard/BoardCommand.h"
#include "tickboard/RowAlarms.h"
#include "tickboard/TickerClock.h"

#include "platform/Codec.h"
#include "support/Testing.h"

namespace norvel {
namespace {

using testing::ElementsAre;

TBoardFile Board(std::vector<TBoardDeparture> departures) {
    return {"2025年3月15日現在", "東京駅", "山手線", "品川方面", std::move(departures)};
}

std::vector<QString> Texts(const TBoardRows& rows) {
    std::vector<QString> texts;
    for (const TBoardRow& row : rows.Rows)
        texts.push_back(row.Text);
    return texts;
}

const auto kNoAlarms = [](int) { return false; };

TEST(BoardTest, RowsAreTheTrainsStillToComeInByteAlignedColumns) {
    const TBoardFile board = Board({{23, 50, "普通", "大崎", ""},
                                    {23, 55, "快速", "品川", "始発"},
                                    {0, 10, "通勤快速", "新木場", ""},
                                    {1, 5, "普通", "", ""}});
    const TBoardRows rows = ListUpData(board, ServiceMinutes(23, 50), [](int index) { return index == 2; });
    // The train of the current minute has left; those after midnight come last; the third carries its alarm.
    EXPECT_THAT(Texts(rows), ElementsAre(">>23:55  快速      品川行き   始発", "◆00:10  通勤快速  新木場行き     ",
                                         "  01:05  普通                     "));
    EXPECT_EQ(rows.Rows[1].Departure, 2);
    EXPECT_EQ(rows.TextWidth, Cp932Length(rows.Rows[0].Text));
    for (const TBoardRow& row : rows.Rows)
        EXPECT_EQ(Cp932Length(row.Text), rows.TextWidth) << row.Text.toStdString();
}

TEST(BoardTest, WithoutDestinationsOrNotesTheirColumnsKeepOnlyTheRoomOfTheSuffix) {
    const TBoardRows rows = ListUpData(Board({{8, 15, "普通", "", ""}}), ServiceMinutes(8, 0), kNoAlarms);
    EXPECT_THAT(Texts(rows), ElementsAre(">>08:15  普通      "));
}

TEST(BoardTest, TheLastTrainHasLeftOnlyAfterItsMinute) {
    const TBoardFile board = Board({{22, 0, "普通", "大崎", ""}, {0, 30, "普通", "大崎", ""}});
    EXPECT_FALSE(LastTrainHasLeft(board, ServiceMinutes(0, 30)));
    EXPECT_TRUE(LastTrainHasLeft(board, ServiceMinutes(0, 31)));
    // At 03:00 a new service day begins and the whole timetable is ahead again.
    EXPECT_FALSE(LastTrainHasLeft(board, ServiceMinutes(3, 0)));
    EXPECT_EQ(ListUpData(board, ServiceMinutes(3, 0), kNoAlarms).Rows.size(), 2u);
    EXPECT_TRUE(LastTrainHasLeft(Board({}), ServiceMinutes(8, 0)));
}

TEST(BoardTest, CountdownTexts) {
    struct TCase {
        int NextHour, NextMinute, NowHour, NowMinute;
        const char* Expected;
    };
    for (const TCase& c :
         {TCase{23, 55, 23, 50, "23:55 快速 あと5分です"}, TCase{23, 5, 22, 0, "23:55 快速 あと1時間5分です"},
          TCase{23, 5, 22, 55, "23:55 快速 あと10分です"}, TCase{0, 10, 23, 50, "23:55 快速 あと20分です"},
          TCase{23, 0, 22, 0, "23:55 快速 あと1時間0分です"}}) {
        EXPECT_EQ(CountdownText("23:55 快速", ServiceMinutes(c.NextHour, c.NextMinute),
                                ServiceMinutes(c.NowHour, c.NowMinute)),
                  c.Expected);
    }
    const TBoardRow row{0, "◆23:55  快速      品川行き  "};
    EXPECT_EQ(NextDepartureText(row), "23:55 快速 品川行き");
}

TEST(BoardTest, TheMarqueeMovesWholeCharacters) {
    EXPECT_EQ(DropFirstCharacter("遅れ 12"), "れ 12");
    EXPECT_EQ(RotateFirstCharacter("あと5分"), "と5分あ");
    EXPECT_EQ(RotateFirstCharacter(QString::fromUtf8("\xF0\xA0\x80\x8B"
                                                     "x")),
              QString::fromUtf8("x\xF0\xA0\x80\x8B"));
}

TEST(RowAlarmTest, AlarmTimesBeforeTrainsAfterMidnightFallOnTheEveningBefore) {
    EXPECT_EQ(AlarmTimeBefore("00:05", 10), "23:55");
    EXPECT_EQ(AlarmTimeBefore("01:30", 99), "23:51");
    EXPECT_EQ(AlarmTimeBefore("02:10", 99), "00:31");
    EXPECT_EQ(AlarmTimeBefore("08:15", 10), "08:05");
    EXPECT_EQ(AlarmMinutesBetween("00:05", "23:55"), 10);
    // From 03:00 on the hours are not shifted: a train at 05:00 is ahead of 03:30.
    EXPECT_EQ(AlarmMinutesBetween("05:00", "03:30"), 90);
    EXPECT_TRUE(AlarmTimeReached("23:55", "00:01"));
    EXPECT_FALSE(AlarmTimeReached("00:01", "23:55"));
}

TEST(RowAlarmTest, ADueAlarmFiresOnceAndADisarmedOneNever) {
    TAlarmBook book;
    book.Set(3, {true, "08:05", "a.bmp", {}});
    book.Set(5, {false, "08:00", "b.bmp", {}});
    EXPECT_TRUE(book.AnySet());
    EXPECT_FALSE(book.TakeDue("08:04"));
    const auto due = book.TakeDue("08:05");
    ASSERT_TRUE(due);
    EXPECT_EQ(due->first, 3);
    EXPECT_FALSE(book.TakeDue("08:06"));
    EXPECT_FALSE(book.AnySet());
    book.Keep({});
    EXPECT_FALSE(book.Find(5));
}

TEST(TickerClockTest, TheServersMinuteRoundsUp) {
    TTickerClock clock;
    ASSERT_TRUE(clock.SetFromServer("081530"));
    EXPECT_EQ(clock.Text(), "08:16");
    clock.AdvanceMinute();
    EXPECT_EQ(clock.Text(), "08:17");
    ASSERT_TRUE(clock.SetFromServer("081500"));
    EXPECT_EQ(clock.Text(), "08:15");
    ASSERT_TRUE(clock.SetFromServer("235930"));
    EXPECT_EQ(clock.Text(), "00:00");
    EXPECT_FALSE(clock.SetFromServer("0815xx"));
    EXPECT_EQ(clock.Text(), "00:00");
}

TEST(TickerClockTest, TheServiceDayChangesAtThreeOClock) {
    // A start on Friday night after midnight still belongs to Friday.
    EXPECT_EQ(ServiceDayOf("20250614", "015900"), "20250613");
    EXPECT_EQ(ServiceDayOf("20250614", "030000"), "20250614");
    EXPECT_EQ(ServiceDayOf("20250301", "000000"), "20250228");
    EXPECT_FALSE(IsDayChange("20250614", "025000", "20250613"));
    EXPECT_TRUE(IsDayChange("20250614", "031000", "20250613"));
    EXPECT_FALSE(IsDayChange("20250614", "031000", "20250614"));
    // Before any calendar was loaded nothing changes the day kind of the command line.
    EXPECT_FALSE(IsDayChange("20250614", "031000", ""));
}

TEST(BoardCommandTest, CommandLines) {
    EXPECT_FALSE(ParseTickerCommandLine({})->HasBoard());
    EXPECT_TRUE(ParseTickerCommandLine({"-b"})->BackgroundStart);
    EXPECT_FALSE(ParseTickerCommandLine({"-x"})->BackgroundStart);
    for (const QStringList& wrong :
         {QStringList{"a", "b"}, QStringList{"a", "b", "c"}, QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"}})
        EXPECT_FALSE(ParseTickerCommandLine(wrong)) << wrong.join(' ').toStdString();

    const TTickerStart plain = *ParseTickerCommandLine({"tickr.txt", "149-0", "1", "0"});
    EXPECT_EQ(plain.BoardFileName, "tickr.txt");
    EXPECT_EQ(plain.Board, (TBoardKey{"149-0", "1", "0"}));
    EXPECT_FALSE(plain.ProxyGiven);
    const TTickerStart proxied = *ParseTickerCommandLine({"tickr2.txt", "149-0", "1", "0", "proxy", "8080"});
    EXPECT_TRUE(proxied.ProxyGiven);
    EXPECT_EQ(proxied.ProxyHost, "proxy");
    EXPECT_EQ(proxied.ProxyPort, "8080");
    EXPECT_EQ(proxied.ProxyUser, "");

    // Callers no longer hand over the proxy's user and password, which every local user could read there.
    TSettings settings;
    settings.User = "taro";
    settings.Password = "secret";
    const TProxy proxy = CommandLineProxy(proxied, settings);
    EXPECT_EQ(proxy, (TProxy{true, "proxy", "8080", "taro", "secret"}));
    const TTickerStart full = *ParseTickerCommandLine({"tickr.txt", "149-0", "1", "0", "p", "1", "hanako", "pw"});
    EXPECT_EQ(CommandLineProxy(full, settings).User, "hanako");
    EXPECT_EQ(CommandLineProxy(full, settings).Password, "pw");
}

TEST(BoardCommandTest, BoardMessagesAndTexts) {
    const TBoardMessage message = ParseBoardMessage(2147500001u);
    EXPECT_EQ(message.FileDigit, 2);
    EXPECT_EQ(message.Board, (TBoardKey{"1475-0", "0", "1"}));
    EXPECT_TRUE(message.ValidDay);
    EXPECT_EQ(BoardFileOfDigit(message.FileDigit), "tickr2.txt");
    EXPECT_EQ(ParseBoardMessage(1014900012u).Board, (TBoardKey{"149-0", "1", "2"}));
    EXPECT_FALSE(ParseBoardMessage(1014900019u).ValidDay);

    TBoardKey board{"149-0", "1", "0"};
    ApplyBoardText("1475-0", board);
    EXPECT_EQ(board, (TBoardKey{"149-0", "1", "0"}));
    ApplyBoardText("1475-0 2", board);
    EXPECT_EQ(board.StationKey, "1475-0");
    EXPECT_EQ(board.DirectionCode, "1");
    ApplyBoardText("149-2 1 2", board);
    EXPECT_EQ(board, (TBoardKey{"149-2", "1", "2"}));
}

} // namespace
} // namespace norvel
