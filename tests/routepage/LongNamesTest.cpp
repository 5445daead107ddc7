#include "controls/html/HtmlView.h"
#include "platform/Files.h"
#include "results/html/RoutePages.h"
#include "results/pane/PaneLayout.h"
#include "results/ui/ResultPane.h"
#include "support/mainwindow/RoutePageTest.h"
#include "timetables/ui/stoplist/LineTimetableForm.h"
#include "timetables/ui/stoplist/StopGrid.h"

#include <QProcess>
#include <QScrollBar>

namespace norvel {
namespace {

// Lines, kinds and destinations as long as those of a real commuter network.
const std::pair<const char*, const char*> kFeed[] = {
    {"agency.txt", "agency_name\n海風鉄道\n"},
    {"stops.txt", "stop_id,stop_name,stop_lat,stop_lon\nw,西山,34.70,135.00\nm,中浜,34.70,135.05\n"
                  "p,港口,34.70,135.10\ne,岬,34.74,135.20\n"},
    {"routes.txt", "route_id,route_long_name,route_type\nmain,ユーカリが丘線,2\nport,小田原線,2\n"},
    {"calendar.txt", "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
                     "all,1,1,1,1,1,1,1,20250101,20251231\n"},
    {"trips.txt", "route_id,service_id,trip_id,trip_headsign,trip_short_name\n"
                  "main,all,l1,ユーカリが丘駅前ロータリー,区間準急各駅停車\nport,all,x1,相模大野車両基地前,各駅停車\n"},
    {"stop_times.txt", "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
                       "l1,9:05:00,9:05:00,w,1\nl1,9:15:00,9:16:00,m,2\nl1,9:25:00,9:25:00,p,3\n"
                       "x1,9:30:00,9:30:00,p,1\nx1,9:45:00,9:45:00,e,2\n"},
};

// A tram to 港口, which names no kind, and the ferry on to 岬.
const std::pair<const char*, const char*> kWaterFeed[] = {
    {"agency.txt", "agency_name\n海風交通\n"},
    {"stops.txt", "stop_id,stop_name,stop_lat,stop_lon\nw,西山,34.70,135.00\nm,中浜,34.70,135.05\n"
                  "p,港口,34.70,135.10\ne,岬,34.74,135.20\n"},
    {"routes.txt", "route_id,route_long_name,route_type\nmain,海岸線,0\nport,岬航路,4\n"},
    {"calendar.txt", "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
                     "all,1,1,1,1,1,1,1,20250101,20251231\n"},
    {"trips.txt", "route_id,service_id,trip_id,trip_headsign\nmain,all,l1,港口\nport,all,x1,岬\n"},
    {"stop_times.txt", "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
                       "l1,9:05:00,9:05:00,w,1\nl1,9:15:00,9:16:00,m,2\nl1,9:25:00,9:25:00,p,3\n"
                       "x1,9:30:00,9:30:00,p,1\nx1,9:45:00,9:45:00,e,2\n"},
};

class LongNames : public TRoutePageTest {
protected:
    template <size_t N>
    void StartOnFeed(const std::pair<const char*, const char*> (&files)[N] = kFeed) {
        const QString feed = Sandbox.Path("feed");
        ASSERT_TRUE(QDir().mkpath(feed));
        for (const auto& [name, content] : files)
            ASSERT_TRUE(WriteFileBytes(feed + '/' + name, content));
        QProcess exporter;
        exporter.start(SuiteFolder() + "/norvel-server", {"export", "--network", feed, "--out", Folders().Program});
        ASSERT_TRUE(exporter.waitForFinished(120'000));
        ASSERT_EQ(exporter.exitCode(), 0) << exporter.readAllStandardError().toStdString();
        Server.emplace(Sandbox, TLocalServer::kUsualTime, feed);
        Clock.Time = QDateTime::fromString(TLocalServer::kUsualTime, "yyyyMMddHHmmss");
        Start();
    }
};

// At the window's first size, a leg's line, kind and destination are read without scrolling sideways.
TEST_F(LongNames, ALegsLabelIsReadWithoutScrollingSideways) {
    StartOnFeed(kFeed);
    ASSERT_EQ(Window().size(), QSize(800, 600));
    Search("西山", "岬");
    ASSERT_EQ(Messages.Texts(), QStringList());
    TResultPane& pane = Page().Pane();
    const auto labels = [&] {
        QStringList texts;
        for (const TPaneItem& item : pane.RouteLayout().Items)
            if (item.Kind == TPaneItem::TKind::Text && item.Text.endsWith(" 行"))
                texts += item.Text + (item.Bounds.right() <= pane.viewport()->width() ? "" : " (cut)");
        return texts;
    };
    // The pane is laid out again for the width at which it shows.
    EXPECT_TRUE(WaitUntil([&] { return !labels().join("").contains("(cut)"); }));
    EXPECT_EQ(labels(), QStringList({"ユーカリが丘線(区間準急各駅停車) ユーカリが丘駅前ロータリー 行",
                                     "小田原線(各駅停車) 相模大野車両基地前 行"}));

    // The page of the route, as printed and as the search history shows it, wraps the label within its column.
    const std::optional<QString> file =
        MakeRoutePage(Folders(), Session().Writer(), Session().RouteIndex(), Session().PassMode(), {});
    ASSERT_TRUE(file);
    THtmlView view(Folders());
    view.resize(660, 500);
    view.show();
    ASSERT_TRUE(view.LoadFile(*file));
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
}

// At the window's first size, the side bar's commands are in sight beside the route, and its leg labels still are.
TEST_F(LongNames, TheSideBarsCommandsStayInSightOnASmallScreen) {
    StartOnFeed(kFeed);
    ASSERT_EQ(Window().size(), QSize(800, 600));
    Search("西山", "岬");
    ASSERT_EQ(Messages.Texts(), QStringList());
    TResultPane& pane = Page().Pane();
    const auto cutLabels = [&] {
        QStringList cut;
        for (const TPaneItem& item : pane.RouteLayout().Items)
            if (item.Kind == TPaneItem::TKind::Text && item.Text.endsWith(" 行") &&
                item.Bounds.right() > pane.viewport()->width())
                cut << item.Text;
        return cut;
    };
    EXPECT_TRUE(WaitUntil([&] { return cutLabels().isEmpty(); })) << cutLabels().join('\n').toStdString();

    // Wherever the route is scrolled sideways, the first commands are wholly within what the pane shows.
    QScrollBar& sideways = *pane.horizontalScrollBar();
    for (const int position : {sideways.minimum(), sideways.maximum()}) {
        sideways.setValue(position);
        QRect shown = pane.rect();
        if (pane.verticalScrollBar()->isVisible())
            shown.setRight(pane.verticalScrollBar()->mapTo(&pane, QPoint()).x() - 1);
        if (sideways.isVisible())
            shown.setBottom(sideways.mapTo(&pane, QPoint()).y() - 1);
        QStringList unseen;
        for (const char* name : {"StTimeTable", "BusTimeTable", "ExitInfo", "Hotel", "WebSearch"}) {
            const QWidget& item = Find(name);
            const QRect at(item.mapTo(&pane, QPoint()), item.size());
            if (!item.isVisible() || !shown.contains(at))
                unseen << name;
        }
        EXPECT_EQ(unseen, QStringList()) << "scrolled to " << position;
    }
}

// Each leg is drawn with its vehicle as its route type says, and its stop list names a kind only where the feed does.
TEST_F(LongNames, VehiclesAsTheirRouteTypesSayAndNoKindThatTheFeedDoesNotName) {
    StartOnFeed(kWaterFeed);
    Search("西山", "岬");
    ASSERT_EQ(Messages.Texts(), QStringList());
    QStringList pictures;
    QString tramLink;
    for (const TPaneItem& item : Page().Pane().RouteLayout().Items) {
        if (item.Kind == TPaneItem::TKind::Picture && (item.Text.endsWith(".bmp")))
            pictures << item.Text;
        if (item.Link && item.Text.startsWith("海岸線"))
            tramLink = item.Link->LinkKey;
    }
    EXPECT_TRUE(pictures.contains("tram.bmp")) << pictures.join(' ').toStdString();
    EXPECT_TRUE(pictures.contains("ship.bmp")) << pictures.join(' ').toStdString();
    EXPECT_FALSE(pictures.contains("etc.bmp")) << "no train's icon";

    ASSERT_FALSE(tramLink.isEmpty());
    QStringList headings;
    const TDialogDriver stopList([&](TNorvel90C971B8LineTimetable& form) {
        const QAbstractItemModel& trains = *form.findChild<TStopGrid*>()->model();
        for (int train = 0; train < trains.columnCount(); ++train)
            headings << trains.headerData(train, Qt::Horizontal).toString();
        form.reject();
    });
    emit Page().Pane().TrainLinkClicked(tramLink, {}, false);
    ASSERT_EQ(stopList.Count, 1);
    ASSERT_FALSE(headings.isEmpty());
    for (const QString& heading : headings) {
        EXPECT_FALSE(heading.contains("普通")) << heading.toStdString();
        EXPECT_TRUE(heading.contains("港口")) << heading.toStdString();
    }
}

} // namespace
} // namespace norvel
