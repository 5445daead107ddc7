#include "localserver/FeedFolder.h"
#include "localserver/network/CsvFile.h"
#include "localserver/routing/Planner.h"

namespace norvel::localserver {
namespace {

// Each row as its line and its fields, of the whole file or of its pieces one after another.
QStringList RowsOf(TCsvFile& file) {
    QStringList rows;
    while (file.Next()) {
        QString row = QString::number(file.Line());
        for (const char* column : {"a", "b"})
            row += "|" + file.Text(column);
        rows += row;
    }
    return rows;
}

QStringList RowsOfPieces(const TCsvFile& file, size_t bytes) {
    QStringList rows;
    for (const TCsvFile::TPiece& piece : file.Pieces(bytes)) {
        TCsvFile reader(file, piece);
        rows += RowsOf(reader);
    }
    return rows;
}

TEST(CsvFile, PiecesHoldTheRowsAndLinesOfTheWholeFile) {
    const QByteArray cases[] = {
        "a,b\n1,2\n3,4\n5,6\n",
        "a,b\r\n1,2\r\n\r\n3,4\r\n\n\n5,6",
        "\xEF\xBB\xBF"
        "a,b\n\"x\ny\",\"he said \"\"hi\"\"\n, and left\"\n3,\"\n\n\"\n\"\",4\n",
        "a,b\nab\"c,2\n\"q\",\"\"\nd\"\"e,\"f,\ng\"\n",
    };
    for (const QByteArray& content : cases) {
        SCOPED_TRACE(content.toStdString());
        const TFeedFolder folder;
        folder.Write("rows.txt", content);
        TCsvFile whole(folder.Path(), "rows.txt", TCsvFile::TPresence::Required);
        const QStringList rows = RowsOf(whole);
        ASSERT_FALSE(rows.isEmpty());
        for (const size_t bytes : {1, 2, 3, 5, 8, 13, 1000}) {
            SCOPED_TRACE(bytes);
            // Quoted fields are undone in place as they are read, so each reading has a file of its own.
            const TCsvFile file(folder.Path(), "rows.txt", TCsvFile::TPresence::Required);
            EXPECT_EQ(RowsOfPieces(file, bytes), rows);
        }
    }
}

TEST(CsvFile, APieceFailsWhereTheWholeFileDoes) {
    const TFeedFolder folder;
    folder.Write("rows.txt", "a,b\n1,2\n\n3,\"4\n5,6\n");
    const TCsvFile file(folder.Path(), "rows.txt", TCsvFile::TPresence::Required);
    EXPECT_THAT([&] { RowsOfPieces(file, 3); }, testing::ThrowsMessage<TError>("rows.txt:4: a quote is not closed"));
}

// A file of stop times that is read in several pieces side by side tells what it leaves out in the order of its
// lines, and joins the rows of a trip that lie apart.
class LargeStopTimes : public testing::Test {
protected:
    // Trips that run from 西 over 中 to 東, one a minute from 5:00, so that the file is read in pieces.
    static constexpr int kTrips = 100'000;

    void SetUp() override {
        QByteArray trips = "route_id,service_id,trip_id\nr,all,lost\nr,all,apart\nr,all,back\n";
        for (int trip = 0; trip < kTrips; ++trip)
            trips += "r,all,t" + QByteArray::number(trip) + "\n";
        feed_.Write("trips.txt", trips);
    }

    void AddTrip(int trip) {
        const int minute = 5 * 60 + trip % (17 * 60);
        const QByteArray id = "t" + QByteArray::number(trip);
        for (const auto& [stop, offset] : {std::pair("w", 0), std::pair("m", 10), std::pair("e", 20)}) {
            const QByteArray time = QString("%1:%2:00")
                                        .arg((minute + offset) / 60)
                                        .arg((minute + offset) % 60, 2, 10, QChar('0'))
                                        .toLatin1();
            Add(id + "," + time + "," + time + "," + stop + "," + QByteArray::number(offset / 10 + 1));
        }
    }

    // Adds a row and gives its line.
    int Add(const QByteArray& row) {
        rows_ += row + "\n";
        return ++lines_;
    }

    TFeedFolder feed_;
    QByteArray rows_;
    int lines_ = 1;
};

TEST_F(LargeStopTimes, TellsWhatTheyLeaveOutInTheOrderOfTheFile) {
    const int ghost = Add("ghost,9:00:00,9:00:00,w,1");
    Add("apart,23:30:00,23:30:00,e,3");
    Add("lost,10:00:00,10:00:00,w,1");
    const int lost = Add("lost,10:10:00,10:10:00,x,2");
    for (int trip = 0; trip < kTrips / 2; ++trip)
        AddTrip(trip);
    Add("ghost,9:10:00,9:10:00,e,2");
    // Rows of a trip that is left out are passed over unread.
    Add("lost,10:20:00,10:70:00,e,3");
    for (int trip = kTrips / 2; trip < kTrips; ++trip)
        AddTrip(trip);
    Add("apart,23:00:00,23:00:00,w,1");
    Add("back,12:00:00,12:00:00,w,1");
    const int back = Add("back,11:00:00,11:00:00,e,2");
    Add("apart,23:10:00,23:15:00,m,2");
    feed_.WriteStopTimes(rows_);
    ASSERT_GT(rows_.size(), 8 << 20);

    QStringList warnings;
    const TNetwork network = feed_.Load([&](const QString& warning) { warnings += warning; });
    EXPECT_EQ(
        warnings,
        QStringList({QString("stop_times.txt:%1: trip_id \"ghost\" is unknown; its stop times are left out").arg(ghost),
                     QString("stop_times.txt:%1: stop_id \"x\" is unknown; trip \"lost\" is left out").arg(lost),
                     QString("stop_times.txt:%1: the time runs backwards; trip \"back\" is left out").arg(back),
                     "3 trips were left out"}));
    size_t served = 0;
    for (const TPattern& pattern : network.Patterns)
        served += pattern.Trips.size();
    EXPECT_EQ(served, size_t(kTrips) + 1);
    const TQuery query{{2025, 6, 11}, {{1}}, {{2}}, {}, false, {true}};
    const std::vector<TPlannedRoute> routes = PlanRoutes(network, query, {.Time = 23 * 60 + 5});
    ASSERT_FALSE(routes.empty());
    EXPECT_EQ(routes.front().Journey.Departure, 23 * 60 + 15);
    EXPECT_EQ(routes.front().Journey.Arrival, 23 * 60 + 30);
}

// A row that cannot be read costs its trip, told in its place among the warnings; a file that cannot be read on from
// some row is refused with that row's line, after the warnings before it.
TEST_F(LargeStopTimes, LeaveOutTheTripOfABadRowAndRefuseWhatCannotBeReadOn) {
    const int ghost = Add("ghost,9:00:00,9:00:00,w,1");
    for (int trip = 0; trip < kTrips; ++trip)
        AddTrip(trip);
    const int fault = Add("t7,8:70:00,8:70:00,e,4");
    feed_.WriteStopTimes(rows_);

    QStringList warnings;
    const TNetwork network = feed_.Load([&](const QString& warning) { warnings += warning; });
    EXPECT_EQ(
        warnings,
        QStringList({QString("stop_times.txt:%1: trip_id \"ghost\" is unknown; its stop times are left out").arg(ghost),
                     QString("stop_times.txt:%1: arrival_time \"8:70:00\" is not a time up to 72:00:00; trip "
                             "\"t7\" is left out")
                         .arg(fault),
                     "trips.txt:2: it has no stop times; trip \"lost\" is left out (and 2 more like it)",
                     "5 trips were left out"}));
    size_t served = 0;
    for (const TPattern& pattern : network.Patterns)
        served += pattern.Trips.size();
    EXPECT_EQ(served, size_t(kTrips) - 1);

    const int unclosed = Add("t8,\"8:50:00,8:50:00,e,4");
    feed_.WriteStopTimes(rows_);
    warnings.clear();
    EXPECT_THAT([&] { feed_.Load([&](const QString& warning) { warnings += warning; }); },
                testing::ThrowsMessage<TError>(
                    QString("stop_times.txt:%1: a quote is not closed").arg(unclosed).toStdString()));
    EXPECT_EQ(warnings.value(0),
              QString("stop_times.txt:%1: trip_id \"ghost\" is unknown; its stop times are left out").arg(ghost));
}

} // namespace
} // namespace norvel::localserver
