#include "controls/html/HtmlView.h"
#include "platform/Files.h"
#include "results/html/RoutePages.h"
#include "results/pane/PaneLayout.h"
#include "results/ui/ResultPane.h"
#include "results/ui/RouteCanvas.h"
#include "results/ui/SideBar.h"
#include "support/mainwindow/RoutePageTest.h"
#include "timetables/ui/stoplist/LineTimetableForm.h"
#include "timetables/ui/stoplist/StopGrid.h"

#include <QPainter>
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

// Eight lines, each from one stop to the next: a route that is taller than the pane.
const std::pair<const char*, const char*> kManyLegsFeed[] = {
    {"agency.txt", "agency_name\n丘陵鉄道\n"},
    {"stops.txt", "stop_id,stop_name,stop_lat,stop_lon\ns0,青葉台,34.70,135.00\ns1,朝日町,34.70,135.02\n"
                  "s2,泉ケ丘,34.70,135.04\ns3,岩倉,34.70,135.06\ns4,上野原,34.70,135.08\ns5,大沢,34.70,135.10\n"
                  "s6,柏木,34.70,135.12\ns7,北浜,34.70,135.14\ns8,栗原,34.70,135.16\n"},
    {"routes.txt", "route_id,route_long_name,route_type\nr1,一番線,2\nr2,二番線,2\nr3,三番線,2\nr4,四番線,2\n"
                   "r5,五番線,2\nr6,六番線,2\nr7,七番線,2\nr8,八番線,2\n"},
    {"calendar.txt", "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
                     "all,1,1,1,1,1,1,1,20250101,20251231\n"},
    {"trips.txt", "route_id,service_id,trip_id\nr1,all,t1\nr2,all,t2\nr3,all,t3\nr4,all,t4\nr5,all,t5\n"
                  "r6,all,t6\nr7,all,t7\nr8,all,t8\n"},
    {"stop_times.txt", "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
                       "t1,9:05:00,9:05:00,s0,1\nt1,9:11:00,9:11:00,s1,2\nt2,9:15:00,9:15:00,s1,1\n"
                       "t2,9:21:00,9:21:00,s2,2\nt3,9:25:00,9:25:00,s2,1\nt3,9:31:00,9:31:00,s3,2\n"
                       "t4,9:35:00,9:35:00,s3,1\nt4,9:41:00,9:41:00,s4,2\nt5,9:45:00,9:45:00,s4,1\n"
                       "t5,9:51:00,9:51:00,s5,2\nt6,9:55:00,9:55:00,s5,1\nt6,10:01:00,10:01:00,s6,2\n"
                       "t7,10:05:00,10:05:00,s6,1\nt7,10:11:00,10:11:00,s7,2\nt8,10:15:00,10:15:00,s7,1\n"
                       "t8,10:21:00,10:21:00,s8,2\n"},
};

// Names of a city's subway, each short, whose labels together are too long for the pane at the window's first size.
const std::pair<const char*, const char*> kSubwayFeed[] = {
    {"agency.txt", "agency_name\n市営地下鉄\n"},
    {"stops.txt", "stop_id,stop_name,stop_lat,stop_lon\nw,三宮,34.70,135.00\nm,新長田,34.70,135.05\n"
                  "p,名谷,34.70,135.10\n"},
    {"routes.txt", "route_id,route_long_name,route_type\nmain,西神・山手線,1\nport,海岸線,1\n"},
    {"calendar.txt", "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
                     "all,1,1,1,1,1,1,1,20250101,20251231\n"},
    {"trips.txt", "route_id,service_id,trip_id,trip_headsign\nport,all,l1,新長田・御崎公園方面\n"
                  "main,all,x1,西神中央\n"},
    {"stop_times.txt", "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
                       "l1,9:05:00,9:05:00,w,1\nl1,9:15:00,9:15:00,m,2\n"
                       "x1,9:20:00,9:20:00,m,1\nx1,9:35:00,9:35:00,p,2\n"},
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

// A route taller than the pane scrolls down to its last stop, and whatever Tab reaches in the route or in the side
// bar is brought into sight, wherever the route was scrolled.
TEST_F(LongNames, ARouteOfManyLegsScrollsToItsEndAndTabBringsEachControlIntoSight) {
    StartOnFeed(kManyLegsFeed);
    ASSERT_EQ(Window().size(), QSize(800, 600));
    Search("青葉台", "栗原");
    ASSERT_EQ(Messages.Texts(), QStringList());
    TResultPane& pane = Page().Pane();
    QScrollBar& upDown = *pane.verticalScrollBar();
    // Far enough for the head of the side bar to scroll away.
    ASSERT_GT(pane.RouteLayout().Size.height(), pane.viewport()->height() + 100);

    upDown.setValue(upDown.maximum());
    const QWidget& route = *pane.widget()->findChild<TRouteCanvas*>();
    EXPECT_LE(route.mapTo(pane.viewport(), QPoint(0, route.height())).y(), pane.viewport()->height());

    // What the pane shows of the route and of the side bar beside it.
    const auto inSight = [&](const QWidget& control) {
        const QRect shown(pane.viewport()->mapToGlobal(QPoint()),
                          QSize(pane.viewport()->width() + pane.SideBar().width(), pane.viewport()->height()));
        return control.isVisible() && shown.contains(QRect(control.mapToGlobal(QPoint()), control.size()));
    };
    const TSideBar& side = pane.SideBar();
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, QPoint(pane.viewport()->width() - 5, 5));
    ASSERT_EQ(QApplication::focusWidget(), &pane);
    QStringList unseen;
    int sideBarStops = 0;
    for (int step = 0; step < 60 && sideBarStops < 4; ++step) {
        PressKey(Qt::Key_Tab);
        const QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        if (!pane.isAncestorOf(focused))
            break;
        sideBarStops += side.isAncestorOf(focused);
        if (!inSight(*focused))
            unseen << focused->objectName() + (side.isAncestorOf(focused) ? " (side bar)" : "");
    }
    EXPECT_EQ(sideBarStops, 4);
    EXPECT_EQ(unseen, QStringList());

    // Back up from the side bar into the route, which had been scrolled away to the side bar's top.
    upDown.setValue(upDown.minimum());
    QStringList unseenBack;
    for (int step = 0; step < 6; ++step) {
        PressKey(Qt::Key_Backtab);
        if (const QWidget* focused = QApplication::focusWidget(); focused && !inSight(*focused))
            unseenBack << focused->objectName();
    }
    EXPECT_EQ(unseenBack, QStringList());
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

// A label that wraps breaks its lines between the line's name, the destination and 行, never within a name that fits.
TEST_F(LongNames, AWrappedLabelBreaksBetweenNames) {
    StartOnFeed(kSubwayFeed);
    ASSERT_EQ(Window().size(), QSize(800, 600));
    Search("三宮", "名谷");
    ASSERT_EQ(Messages.Texts(), QStringList());
    TResultPane& pane = Page().Pane();
    const auto wrapped = [&] {
        std::vector<TPaneItem> labels;
        for (const TPaneItem& item : pane.RouteLayout().Items)
            if (item.Kind == TPaneItem::TKind::Text && item.Text.endsWith(" 行") && item.TextFlags & Qt::TextWordWrap)
                labels.push_back(item);
        return labels;
    };
    ASSERT_TRUE(WaitUntil([&] { return wrapped().size() == 2; }));
    TRouteCanvas& canvas = *pane.widget()->findChild<TRouteCanvas*>();
    for (const TPaneItem& label : wrapped()) {
        SCOPED_TRACE(label.Text.toStdString());
        const QImage shown = canvas.grab(label.Bounds).toImage();
        // The label drawn on the same ground with its lines broken by hand at one or both of its spaces.
        const auto byHand = [&](const QString& text) {
            QImage drawn(shown.size(), shown.format());
            drawn.fill(shown.pixel(drawn.width() - 1, drawn.height() - 1));
            QPainter painter(&drawn);
            painter.setFont(ToQFont(label.Font));
            painter.setPen(QColor(label.Color));
            painter.drawText(drawn.rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
            return drawn;
        };
        const QStringList words = label.Text.split(' ');
        ASSERT_EQ(words.size(), 3);
        const QStringList variants = {words[0] + '\n' + words[1] + ' ' + words[2],
                                      words[0] + ' ' + words[1] + '\n' + words[2], words.join('\n')};
        const bool asBrokenAtSpaces =
            std::ranges::any_of(variants, [&](const QString& text) { return byHand(text) == shown; });
        EXPECT_TRUE(asBrokenAtSpaces);
    }
}

} // namespace
} // namespace norvel
