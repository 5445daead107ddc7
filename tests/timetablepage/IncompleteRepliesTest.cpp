#include "controls/html/HtmlView.h"
#include "mainwindow/air/AirPage.h"
#include "platform/Files.h"
#include "results/ui/ResultPane.h"
#include "support/http/HttpStub.h"
#include "support/mainwindow/RoutePageTest.h"
#include "support/replies/SavedReplies.h"
#include "timetables/ui/stoplist/LineTimetableForm.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QXmlStreamReader>

namespace norvel {
namespace {

/// A reply once without each of its XML elements, in document order, with the path of that element; the head block
/// stays.
QList<std::pair<QString, QString>> WithoutEachElement(const QString& reply) {
    const qsizetype xmlStart = reply.indexOf("<?xml");
    const QString xml = reply.mid(xmlStart);
    std::vector<qsizetype> starts;
    QStringList path;
    QList<std::pair<QString, QString>> variants;
    QXmlStreamReader reader(xml);
    qsizetype before = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            starts.push_back(before);
            path << reader.name().toString();
        } else if (token == QXmlStreamReader::EndElement) {
            const qsizetype start = starts.back();
            starts.pop_back();
            variants.append(
                {path.join('/'), reply.left(xmlStart) + xml.left(start) + xml.mid(reader.characterOffset())});
            path.removeLast();
        }
        before = reader.characterOffset();
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return variants;
}

/// One kind of reply: how the window asks for it, and whether the window shows what came.
struct TReplyKind {
    const char* Name;
    QString Reply;
    std::function<void(const TStubReply&)> Ask;
    std::function<bool()> Shows;
    const char* Input; ///< a control of the page that must be usable afterwards
};

class IncompleteRepliesTest : public TRoutePageTest {
protected:
    void SetUp() override {
        InstallSampleData(Sandbox);
        Stub.Install(Folders());
        Stub.On("time.cgi", TStubReply::Time("20260610"));
    }

    void SearchFlights(const QString& from, const QString& to) {
        TAirPage& air = Window().AirPage();
        Window().ShowSearchPage(TPageKind::Air, TSubPage::Result);
        for (QComboBox* list : {&air.FromList(), &air.ToList()}) {
            list->setCurrentIndex(list->findText(list == &air.FromList() ? from : to));
            emit list->activated(list->currentIndex());
        }
        Click("ASearchBitBtn");
    }
    void SearchTimetable(const QString& station, const QString& line) {
        ChooseMenuItem("mnuTimeTable");
        Window().activateWindow();
        ASSERT_TRUE(WaitUntil([&] { return Window().isActiveWindow(); }));
        Find<QLineEdit>("SStationEdit").setText(station);
        Find("SStationEdit").setFocus();
        PressKey(Qt::Key_Return);
        auto& lines = Find<QListWidget>("SLineComboBox");
        lines.setCurrentItem(lines.findItems(line, Qt::MatchContains).value(0));
        PressKey(Qt::Key_Return);
        PressKey(Qt::Key_Return);
    }
    bool PageShows(const QString& browser) { return !Find<THtmlView>(browser).toPlainText().trimmed().isEmpty(); }

    THttpStub Stub;
};

TEST_F(IncompleteRepliesTest, EachMissingElementIsShownOrTold) {
    constexpr char kScript[] = "norikae.cgi";
    const TStubReply routes{SavedReplyBytes("route")};
    int trainWindows = 0;
    TDialogDriver trainWindow([&](TNorvel90C971B8LineTimetable& form) {
        ++trainWindows;
        QTimer::singleShot(0, &form, &QDialog::reject);
    });
    const auto saved = [](const QString& name) { return SavedReplyLines(name).join('\n') + '\n'; };
    const TReplyKind kinds[] = {
        {"route", saved("route"),
         [&](const TStubReply& reply) {
             Stub.On(kScript, reply);
             Search("桜木町", "東京");
         },
         [&] { return Session().HasResult(); }, "TBoardEdit"},
        {"train timetable", saved("stop_list"),
         [&](const TStubReply& reply) {
             Stub.On(kScript, {routes, reply});
             Search("桜木町", "東京");
             emit Window().findChild<TResultPane*>()->TrainLinkClicked("00A10001", {});
         },
         [&] { return trainWindows > 0; }, "TBoardEdit"},
        {"station timetable", saved("timetable"),
         [&](const TStubReply& reply) {
             Stub.On(kScript, reply);
             SearchTimetable("東京", "山手線");
         },
         [&] { return PageShows("wbrTimeTable"); }, "SStationEdit"},
        {"bus timetable", saved("bus"),
         [&](const TStubReply& reply) {
             Stub.On("bus.cgi", reply);
             Window().ShowSearchPage(TPageKind::Bus, TSubPage::Result);
             Type("edtBusStop", "渋谷駅前");
             QTest::keyClick(&Find("edtBusStop"), Qt::Key_Return);
             Click("bbtShowBTimeTable");
         },
         [&] { return PageShows("wbrBusTimeTable"); }, "edtBusStop"},
        {"air timetable",
         saved("air").replace("</validityTerm>", "<validityDate type=\"to\"><date><year>2026</year><month>9</month>"
                                                 "<day>30</day></date></validityDate></validityTerm>"),
         [&](const TStubReply& reply) {
             Stub.On(kScript, reply);
             SearchFlights("羽田空港", "伊丹空港");
         },
         [&] { return PageShows("wbrAirTimeTable"); }, "cbxAirPortFrom"},
    };
    for (const TReplyKind& kind : kinds) {
        // The whole reply shows, which tells that the window was asked as a user asks it.
        Start();
        Messages.Messages.clear();
        const std::string name = kind.Name;
        kind.Ask(TStubReply::Text(kind.Reply));
        EXPECT_TRUE(kind.Shows()) << name;
        EXPECT_THAT(Messages.TakeTexts(), testing::IsEmpty()) << name;

        const auto variants = WithoutEachElement(kind.Reply);
        for (qsizetype element = 0; element < variants.size(); ++element) {
            const std::string what = name + " without " + variants[element].first.toStdString();
            Start();
            trainWindows = 0;
            Messages.Messages.clear();
            kind.Ask(TStubReply::Text(variants[element].second));
            EXPECT_TRUE(kind.Shows() || !Messages.Messages.isEmpty()) << what;
            EXPECT_FALSE(Context().Runner.IsRequestRunning()) << what;
            EXPECT_TRUE(Find(kind.Input).isEnabled()) << what;
        }
    }
}

TEST_F(IncompleteRepliesTest, AnAirReplyWithoutItsLastValidDayKeepsTheShownTimetable) {
    Start();
    const QString flights = SavedReplyLines("air").join('\n');
    Stub.On("norikae.cgi", TStubReply::Text(QString(flights).replace(
                               "</validityTerm>", "<validityDate type=\"to\"><date><year>2026</year><month>9</month>"
                                                  "<day>30</day></date></validityDate></validityTerm>")));
    SearchFlights("羽田空港", "伊丹空港");
    const QString shown = Window().AirPage().Browser().toPlainText();
    const auto heading = ReadTextLines(Folders().InUserData("AirJikokuhyoH.TXT"));
    ASSERT_TRUE(heading && !shown.isEmpty());

    Stub.On("norikae.cgi", TStubReply::Text(flights));
    SearchFlights("伊丹空港", "羽田空港");
    EXPECT_THAT(Messages.TakeTexts(), testing::ElementsAre("飛行機時刻表の結果表示に失敗しました。"));
    EXPECT_EQ(Window().AirPage().Browser().toPlainText(), shown);
    EXPECT_EQ(Find<QLabel>("lblAirportFromTo").text(), "羽田空港　→　新千歳空港");
    EXPECT_EQ(ReadTextLines(Folders().InUserData("AirJikokuhyoH.TXT")), heading) << "what is printed is what is shown";
    for (const char* name : {"bbtAirTimeTablePrint", "bbtAirNext", "ASearchBitBtn", "cbxAirPortFrom"})
        EXPECT_TRUE(Find(name).isEnabled()) << name;
}

} // namespace
} // namespace norvel
