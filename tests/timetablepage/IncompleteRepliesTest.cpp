#include "controls/html/HtmlView.h"
#include "foundation/startup/FolderUpkeep.h"
#include "mainwindow/air/AirPage.h"
#include "platform/Files.h"
#include "results/text/TrainToText.h"
#include "results/timetable/TimetableToText.h"
#include "results/ui/ResultPane.h"
#include "support/http/HttpStub.h"
#include "support/mainwindow/RoutePageTest.h"
#include "support/replies/SavedReplies.h"
#include "timetables/ui/stoplist/LineTimetableForm.h"

#include <QComboBox>
#include <QDateEdit>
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
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // The reader stands after the start tag; no "<" can stand inside one.
            starts.push_back(xml.lastIndexOf('<', reader.characterOffset() - 1));
            path << reader.name().toString();
        } else if (token == QXmlStreamReader::EndElement) {
            const qsizetype start = starts.back();
            starts.pop_back();
            const QString rest = xml.left(start) + xml.mid(reader.characterOffset());
            QXmlStreamReader check(rest);
            while (!check.atEnd())
                check.readNext();
            EXPECT_EQ(check.hasError(), path.size() == 1)
                << "what is left stays well-formed: " << path.join('/').toStdString();
            variants.append({path.join('/'), reply.left(xmlStart) + rest});
            path.removeLast();
        }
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
    const char* Input;         ///< a control of the page that must be usable afterwards
    QStringList Shown = {};    ///< the controls whose texts are what the page shows of a reply
    QStringList Commands = {}; ///< the outputs, never offered over an empty page
    QStringList Files = {};    ///< the files of the user data folder that print and save what is shown
    bool KeepsCommands = true; ///< whether the outputs stay offered over a shown reply when a reply fails
};

/// The texts that a control and those inside it show.
QString ShownText(const QWidget& widget) {
    QStringList texts;
    QList<const QWidget*> widgets{&widget};
    for (const QWidget* child : widget.findChildren<QWidget*>())
        widgets << child;
    for (const QWidget* each : widgets) {
        if (const auto* label = qobject_cast<const QLabel*>(each); label && label->isVisibleTo(&widget))
            texts << label->text();
        else if (const auto* view = qobject_cast<const THtmlView*>(each))
            texts << view->toPlainText();
    }
    return texts.join('\n');
}

class IncompleteRepliesTest : public TRoutePageTest {
protected:
    void SetUp() override {
        InstallSampleData(Sandbox);
        Stub.Install(Folders());
        Stub.On("time.cgi", TStubReply::Time("20260610"));
        Stub.On("airport_link.cgi", TStubReply::Text(""));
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
    bool PageShows(const QString& browser) { return !Find<THtmlView>(browser).ShownText().trimmed().isEmpty(); }

    /// What the page shows, with what its print and save commands would put out.
    struct TShown {
        QString Texts;
        std::vector<std::optional<QByteArray>> Files;
        bool operator==(const TShown&) const = default;
    };
    TShown Shown(const TReplyKind& kind) {
        TShown shown;
        for (const QString& name : kind.Shown)
            shown.Texts += ShownText(Find(name)) + '\n';
        for (const QString& file : kind.Files)
            shown.Files.push_back(ReadFileBytes(Folders().InUserData(file)));
        return shown;
    }
    void ExpectCommands(const TReplyKind& kind, bool offered, const std::string& what) {
        for (const QString& name : kind.Commands)
            EXPECT_EQ(Find(name).isEnabled(), offered) << what << ": " << name.toStdString();
    }

    /// The records of the search history and the reply copies beside them.
    std::pair<int, int> Filed() {
        const int records = Context().Stations.Database().FirstRow("SELECT COUNT(*) FROM L9000002").Int(0);
        return {records, static_cast<int>(ListFiles(GetOfflineDir(Folders())).size())};
    }

    THttpStub Stub;
};

constexpr char kScript[] = "norikae.cgi";

/// Texts that the program uses inside and that a user must never read.
bool IsInternalText(const QString& text) {
    return text == kTraindocError || text.startsWith("リストのインデックスが範囲を超えています") ||
           text.contains("は整数ではありません");
}

/// Each kind of reply that the main window asks for, once whole and once without each of its elements.
/// The cases of one kind of reply, or every `Parts`-th of them, so that the many cases of a route run side by side.
struct TCases {
    const char* Kind;
    int Part = 0;
    int Parts = 1;
};

class EachMissingElement : public IncompleteRepliesTest, public testing::WithParamInterface<TCases> {
protected:
    TReplyKind Kind(const std::string& name) {
        const auto saved = [](const QString& file) { return SavedReplyLines(file).join('\n') + '\n'; };
        if (name == "route")
            return {"route",
                    saved("route"),
                    [this](const TStubReply& reply) {
                        Stub.On(kScript, reply);
                        Search("桜木町", "東京");
                    },
                    [this] { return Session().HasResult(); },
                    "TBoardEdit",
                    {"pnlRouteLeft", "pnlTResultDetail"},
                    {"bbtTPrint", "bbtTSaveHTML"},
                    {kRouteHeadingFile, kRouteItemsFile}};
        if (name == "train_timetable")
            return {"train timetable", saved("stop_list"),
                    [this](const TStubReply& reply) {
                        Stub.On(kScript, {TStubReply{SavedReplyBytes("route")}, reply});
                        Search("桜木町", "東京");
                        emit Window().findChild<TResultPane*>()->TrainLinkClicked("00A10001", {}, false);
                    },
                    [this] { return trainWindows_ > 0; }, "TBoardEdit"};
        if (name == "station_timetable")
            return {"station timetable",
                    saved("timetable"),
                    [this](const TStubReply& reply) {
                        Stub.On(kScript, reply);
                        SearchTimetable("東京", "山手線");
                    },
                    [this] { return PageShows("wbrTimeTable"); },
                    "SStationEdit",
                    {"wbrTimeTable"},
                    {"bbtSPrint", "bbtSSaveHtml"},
                    {"JikokuhyoRH.TXT", "JikokuhyoRI.TXT", "JikokuhyoSH.TXT", "JikokuhyoSI.TXT"}};
        if (name == "bus_timetable")
            return {"bus timetable",
                    saved("bus"),
                    [this](const TStubReply& reply) {
                        Stub.On("bus.cgi", reply);
                        Window().ShowSearchPage(TPageKind::Bus, TSubPage::Result);
                        Type("edtBusStop", "渋谷駅前");
                        QTest::keyClick(&Find("edtBusStop"), Qt::Key_Return);
                        Click("bbtShowBTimeTable");
                    },
                    [this] { return PageShows("wbrBusTimeTable"); },
                    "edtBusStop",
                    {"wbrBusTimeTable", "lblBTtData"},
                    {"bbtBPrint"},
                    {"BusJikokuhyoH.TXT", "BusJikokuhyoI.TXT"},
                    false};
        return {"air timetable",
                saved("air").replace("</validityTerm>",
                                     "<validityDate type=\"to\"><date><year>2026</year><month>9</month>"
                                     "<day>30</day></date></validityDate></validityTerm>"),
                [this](const TStubReply& reply) {
                    // A search of the shown flights only shows them again; the reply decides what is shown.
                    Stub.On(kScript, reply);
                    flip_ = !flip_;
                    SearchFlights(flip_ ? "羽田空港" : "伊丹空港", flip_ ? "伊丹空港" : "羽田空港");
                },
                [this] { return PageShows("wbrAirTimeTable"); },
                "cbxAirPortFrom",
                {"wbrAirTimeTable", "lblAirportFromTo", "lblAirDay", "lblvalidity"},
                {"bbtAirTimeTablePrint", "bbtAirTimeTableHtml", "bbtAirPrev", "bbtAirNext"},
                {"AirJikokuhyoH.TXT", "AirJikokuhyoI.TXT", "AirJikokuhyoI.PRN"}};
    }

    int trainWindows_ = 0;
    bool flip_ = false;
};

TEST_P(EachMissingElement, IsShownOrTold) {
    const TDialogDriver trainWindow([&](TNorvel90C971B8LineTimetable& form) {
        ++trainWindows_;
        QTimer::singleShot(0, &form, &QDialog::reject);
    });
    const TReplyKind kind = Kind(GetParam().Kind);
    const std::string name = kind.Name;

    // The whole reply shows, which tells that the window was asked as a user asks it.
    Start();
    kind.Ask(TStubReply::Text(kind.Reply));
    EXPECT_TRUE(kind.Shows()) << name;
    EXPECT_THAT(Messages.TakeTexts(), testing::IsEmpty()) << name;

    // All cases share one window. Where the page shows an earlier reply, a case that replaces it without a word and
    // changes what the page shows is shown; any other is asked again on a page that shows nothing, so that what an
    // earlier case showed cannot pass for this one. A train timetable has a window of its own each time.
    const QList<std::pair<QString, QString>> all = WithoutEachElement(kind.Reply);
    QList<std::pair<QString, QString>> variants;
    for (qsizetype i = GetParam().Part; i < all.size(); i += GetParam().Parts)
        variants.append(all[i]);
    struct TTold {
        std::string What;
        QString Reply;
        QStringList Texts;
    };
    std::vector<TTold> told;
    bool pageShows = !kind.Shown.isEmpty();
    for (const auto& [element, reply] : variants) {
        const std::string what = name + " without " + element.toStdString();
        if (pageShows) {
            Messages.Messages.clear();
            const TShown before = Shown(kind);
            kind.Ask(TStubReply::Text(reply));
            if (Messages.TakeTexts().isEmpty() && kind.Shows() && !(Shown(kind) == before)) {
                EXPECT_FALSE(Context().Runner.IsRequestRunning()) << what;
                EXPECT_TRUE(Find(kind.Input).isEnabled()) << what;
                continue;
            }
            Start();
        }
        trainWindows_ = 0;
        Messages.Messages.clear();
        const auto filed = Filed();
        kind.Ask(TStubReply::Text(reply));
        const QStringList texts = Messages.TakeTexts();
        const bool shows = kind.Shows();
        pageShows = shows && !kind.Shown.isEmpty();
        if (!shows) {
            EXPECT_EQ(Filed(), filed) << what << ": a reply that is not shown is not filed in the history";
        }
        EXPECT_TRUE(shows || !texts.isEmpty()) << what;
        for (const QString& text : texts)
            EXPECT_FALSE(IsInternalText(text)) << what << ": " << text.toStdString();
        EXPECT_FALSE(Context().Runner.IsRequestRunning()) << what;
        EXPECT_TRUE(Find(kind.Input).isEnabled()) << what;
        if (!shows)
            ExpectCommands(kind, false, what);
        if (!texts.isEmpty() && !kind.Shown.isEmpty())
            told.push_back({what, reply, texts});
    }

    // Told over a shown reply, the same reply keeps what was shown, printed and saved, and the page usable. The
    // whole reply is shown again before each case.
    for (const auto& [what, reply, texts] : told) {
        kind.Ask(TStubReply::Text(kind.Reply));
        ASSERT_THAT(Messages.TakeTexts(), testing::IsEmpty()) << what;
        const TShown whole = Shown(kind);
        ASSERT_FALSE(whole.Texts.trimmed().isEmpty()) << what;
        const auto filedWhole = Filed();
        kind.Ask(TStubReply::Text(reply));
        EXPECT_EQ(Messages.TakeTexts(), texts) << what << " over a shown reply";
        EXPECT_EQ(Filed(), filedWhole) << what << " over a shown reply is not filed";
        EXPECT_TRUE(Shown(kind) == whole) << what << ": the shown reply and its print and save files stay";
        if (kind.KeepsCommands)
            ExpectCommands(kind, true, what + " over a shown reply");
        EXPECT_TRUE(Find(kind.Input).isEnabled()) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, EachMissingElement,
                         testing::Values(TCases{"route", 0, 3}, TCases{"route", 1, 3}, TCases{"route", 2, 3},
                                         TCases{"train_timetable"}, TCases{"station_timetable"},
                                         TCases{"bus_timetable"}, TCases{"air_timetable"}),
                         [](const testing::TestParamInfo<TCases>& info) {
                             const TCases& cases = info.param;
                             return cases.Parts == 1
                                        ? std::string(cases.Kind)
                                        : std::string(cases.Kind) + "_part" + std::to_string(cases.Part + 1);
                         });

TEST_F(IncompleteRepliesTest, ADayThatAReplyCannotShowIsToldAndTheShownDayStays) {
    const QString reply = SavedReplyLines("timetable_all").join('\n') + '\n';
    for (const auto& [element, without] : WithoutEachElement(reply)) {
        const std::string what = "without " + element.toStdString();
        Start();
        Stub.On(kScript, TStubReply::Text(without));
        SearchTimetable("東京", "山手線");
        const QString shown = Find<THtmlView>("wbrTimeTable").ShownText();
        // A reply that cannot show even the first day is the search's case.
        if (!shown.contains("時刻表 平日") || !Messages.TakeTexts().isEmpty())
            continue;
        Find<QAbstractButton>("SSaturdayRadio").click();
        const QStringList texts = Messages.TakeTexts();
        if (PageShows("wbrTimeTable") && texts.isEmpty()) {
            EXPECT_FALSE(Find<THtmlView>("wbrTimeTable").ShownText().contains("時刻表 平日")) << what;
            EXPECT_TRUE(Find<QAbstractButton>("SSaturdayRadio").isChecked()) << what;
        } else {
            EXPECT_THAT(texts, testing::ElementsAre(kUnreadableTimetableMessage)) << what;
            EXPECT_EQ(Find<THtmlView>("wbrTimeTable").ShownText(), shown) << what;
            EXPECT_TRUE(Find<QAbstractButton>("SWeekdayRadio").isChecked()) << what;
            EXPECT_TRUE(Find("bbtSPrint").isEnabled()) << what;
        }
        EXPECT_TRUE(Find("SStationEdit").isEnabled()) << what;
        EXPECT_TRUE(Find("SSaturdayRadio").isEnabled()) << what;
    }
}

TEST_F(IncompleteRepliesTest, AnAirReplyWithoutItsLastValidDayKeepsTheShownTimetable) {
    Start();
    const QString flights = SavedReplyLines("air").join('\n');
    Stub.On("norikae.cgi", TStubReply::Text(QString(flights).replace(
                               "</validityTerm>", "<validityDate type=\"to\"><date><year>2026</year><month>9</month>"
                                                  "<day>30</day></date></validityDate></validityTerm>")));
    SearchFlights("羽田空港", "伊丹空港");
    const QString shown = Window().AirPage().Browser().ShownText();
    const auto heading = ReadTextLines(Folders().InUserData("AirJikokuhyoH.TXT"));
    ASSERT_TRUE(heading && !shown.isEmpty());

    Stub.On("norikae.cgi", TStubReply::Text(flights));
    SearchFlights("伊丹空港", "羽田空港");
    ASSERT_EQ(Messages.Messages.size(), 1);
    EXPECT_EQ(Messages.Messages[0].Caption, "Norvelタルヴォ");
    EXPECT_THAT(Messages.TakeTexts(), testing::ElementsAre("飛行機時刻表の結果表示に失敗しました。"));
    EXPECT_EQ(Window().AirPage().Browser().ShownText(), shown);
    EXPECT_EQ(Find<QLabel>("lblAirportFromTo").text(), "羽田空港　→　新千歳空港");
    EXPECT_EQ(ReadTextLines(Folders().InUserData("AirJikokuhyoH.TXT")), heading) << "what is printed is what is shown";
    for (const char* name : {"bbtAirTimeTablePrint", "bbtAirNext", "ASearchBitBtn", "cbxAirPortFrom"})
        EXPECT_TRUE(Find(name).isEnabled()) << name;
}

TEST_F(IncompleteRepliesTest, AFailedDayStepLeavesTheInputsOnTheShownDay) {
    Start();
    const QString flights =
        SavedReplyLines("air").join('\n').replace("</validityTerm>", "<validityDate type=\"to\"><date><year>2026</year>"
                                                                     "<month>9</month><day>30</day></date>"
                                                                     "</validityDate></validityTerm>");
    Stub.On("norikae.cgi", TStubReply::Text(flights));
    SearchFlights("羽田空港", "伊丹空港");
    TAirPage& air = Window().AirPage();
    ASSERT_TRUE(air.HasTimetable());
    const TAirSearch shown = *air.Shown();
    const QString page = air.Browser().ShownText();

    const struct {
        const char* Case;
        TStubReply Reply;
        const char* Message;
    } failures[] = {
        {"no flights", TStubReply::Text(QString(flights).replace("status=\"0\"", "status=\"3\"")),
         "指定区間の運行はありません"},
        {"a server error", TStubReply{.Status = 500}, nullptr},
    };
    for (const auto& each : failures) {
        SCOPED_TRACE(each.Case);
        Stub.On("norikae.cgi", each.Reply);
        for (const char* step : {"bbtAirNext", "bbtAirPrev"}) {
            Click(step);
            const QStringList told = Messages.TakeTexts();
            ASSERT_EQ(told.size(), 1);
            if (each.Message) {
                EXPECT_EQ(told[0], each.Message);
            }
            EXPECT_EQ(air.DatePicker().date(), shown.Date) << step;
            EXPECT_EQ(air.FromList().currentText(), shown.FromName);
            EXPECT_EQ(air.ToList().currentText(), shown.ToName);
            EXPECT_EQ(air.Browser().ShownText(), page);
            EXPECT_FALSE(Find("ASearchBitBtn").isEnabled()) << "the inputs are those shown";
        }
    }
    Stub.On("norikae.cgi", TStubReply::Text(flights));
    Click("bbtAirNext");
    EXPECT_EQ(air.DatePicker().date(), shown.Date.addDays(1));
    EXPECT_EQ(air.Shown()->Date, shown.Date.addDays(1));
}

} // namespace
} // namespace norvel
