#include "mainwindow/air/AirPage.h"

#include "controls/Guard.h"
#include "controls/Pictures.h"
#include "controls/Theme.h"
#include "controls/buttons/ImageBtn.h"
#include "controls/html/HtmlView.h"
#include "mainwindow/MainContext.h"
#include "mainwindow/Product.h"
#include "mainwindow/SearchButton.h"
#include "platform/Files.h"
#include "results/html/MakeHtml.h"
#include "results/html/TimetablePages.h"
#include "results/timetable/AirTimetableToText.h"
#include "results/timetable/TimetableToText.h"
#include "results/ui/PageExporter.h"
#include "server/feeds/AirportLink.h"
#include "stations/queries/LinkQueries.h"
#include "stations/ui/AirportForms.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QStandardItemModel>

namespace norvel {
namespace {

constexpr char kHeadingFile[] = "AirJikokuhyoH.TXT";
constexpr char kItemsFile[] = "AirJikokuhyoI.TXT";
constexpr char kPageFile[] = "airtimetable.html";
constexpr int kFirstHour = 6;
constexpr int kLastHour = 22;
constexpr int kRouteOffset = 30; // minutes between a flight and the train that meets it

/// The hour as the search history keeps it: blank-padded to two characters, then "00".
QString HourText(int hour) {
    return QString::number(hour).rightJustified(2) + "00";
}

QString DateNumber(const TDate& date) {
    return date.Year + date.Month.rightJustified(2, '0') + date.Day.rightJustified(2, '0');
}

QString DateText(const TDate& date) {
    return date.Year + '/' + date.Month + '/' + date.Day;
}

constexpr char kDisplayFailure[] = "飛行機時刻表の結果表示に失敗しました。";

/// The texts of the result header, read from the reply's condition; throws TError when any is missing.
struct TAirLabels {
    QString FromTo;
    QString Day;
    QString Validity;
    QString ValidFrom; ///< yyyymmdd
    QString ValidTo;
};

TAirLabels ReadLabels(const TAirCondition& condition) {
    const TDate& from = *Require(condition.ValidityTerm->FindValidityDate("from")).Date;
    const TDate& to = *Require(condition.ValidityTerm->FindValidityDate("to")).Date;
    return {condition.StationFrom->StationName + "　→　" + condition.StationTo->StationName, DateText(*condition.Date),
            "有効期間 (" + DateText(from) + "　～　" + DateText(to) + ")", DateNumber(from), DateNumber(to)};
}

/// The airport of a flight's end: its linked station, else the end itself.
TChoice AirportOf(const TStationPoint& end) {
    return end.StationLinkInfo ? TChoice{end.StationLinkInfo->Code, end.StationLinkInfo->StationName}
                               : TChoice{end.Code, end.StationName};
}

/// The airports of the flights: departures in the order in which they first occur, then arrivals likewise.
std::vector<TChoice> ShownAirports(const TAirTimeTableDataList& flights) {
    std::vector<TChoice> departures;
    std::vector<TChoice> arrivals;
    const auto add = [](std::vector<TChoice>& list, const TStationPoint& end) {
        const TChoice airport = AirportOf(end);
        if (std::ranges::find(list, airport.Name, &TChoice::Name) == list.end())
            list.push_back(airport);
    };
    for (const TAirTimeTableData& flight : flights) {
        add(departures, *flight.StationFrom);
        add(arrivals, *flight.StationTo);
    }
    departures.insert(departures.end(), arrivals.begin(), arrivals.end());
    return departures;
}

/// The bytes of files as they were, to be put back when writing them anew fails halfway.
class TShownFiles {
public:
    TShownFiles(const TFolders& folders, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const QString path = folders.InUserData(name);
            files_.push_back({path, ReadFileBytes(path)});
        }
    }
    void Restore() const {
        for (const auto& [path, bytes] : files_) {
            if (bytes)
                (void)WriteFileBytes(path, *bytes);
            else
                QFile::remove(path);
        }
    }

private:
    std::vector<std::pair<QString, std::optional<QByteArray>>> files_;
};

} // namespace

TAirPage::TAirPage(TMainContext& context, TShell& shell)
    : context_(context), shell_(shell), inputs_(new QWidget), result_(new QWidget) {
    BuildInputs();
    BuildResult();
    OfferCommands();
    connect(&context.Runner, &TRequestRunner::BusyChanged, this, &TAirPage::UpdateEnabled);
    connect(&context.Stations, &TStationData::ShippedDataReloaded, this, Guarded([this] { LoadAirportCombos(); }));
    UpdateEnabled();
}

TAirPage::~TAirPage() = default;

void TAirPage::BuildInputs() {
    inputs_->setObjectName("pnlLeftAirSearch");
    from_ = new QComboBox;
    from_->setObjectName("cbxAirPortFrom");
    to_ = new QComboBox;
    to_->setObjectName("cbxAirPortTo");
    for (QComboBox* list : {from_, to_}) {
        SetHint(list, "検索する空港を指定");
        list->setMaxVisibleItems(18);
    }
    auto* swap = new TImageBtn("Swap", "出発到着を入れかえます");
    swap->setObjectName("ASwapBitBtn");
    date_ = new QDateEdit;
    date_->setObjectName("TAirDatePicker");
    date_->setDisplayFormat("yy/MM/dd");
    date_->setMinimumDate(QDate(2002, 1, 1));
    date_->setCalendarPopup(true);
    SetHint(date_, "年月日指定");
    hour_ = new QComboBox;
    hour_->setObjectName("cbxAirPortTime");
    SetHint(hour_, "時間指定");
    hour_->setMaxVisibleItems(18);
    for (int hour = kFirstHour; hour <= kLastHour; ++hour)
        hour_->addItem(QString("%1：00").arg(hour, 2, 10, QChar('0')));
    search_ = new TSearchButton;
    search_->setObjectName("ASearchBitBtn");
    linksButton_ = new QPushButton(GlyphIcon("info"), "空港情報");
    linksButton_->setObjectName("imgAirOptionSearch");
    linksButton_->hide();

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->addWidget(swap, 0, 0, 2, 1);
    grid->addWidget(NewPlainLabel("出発"), 0, 1);
    grid->addWidget(from_, 0, 2);
    grid->addWidget(NewPlainLabel("到着"), 1, 1);
    grid->addWidget(to_, 1, 2);
    grid->setColumnStretch(2, 1);
    auto* when = new QHBoxLayout;
    when->setSpacing(4);
    when->addWidget(date_, 1);
    when->addWidget(hour_);
    auto* column = new QVBoxLayout(inputs_);
    column->setContentsMargins(4, 6, 4, 6);
    column->setSpacing(8);
    column->addLayout(grid);
    column->addLayout(when);
    column->addWidget(search_);
    column->addWidget(linksButton_);
    column->addStretch();

    connect(from_, &QComboBox::activated, this, Guarded([this] { InputChanged(); }));
    connect(to_, &QComboBox::activated, this, Guarded([this] { InputChanged(); }));
    connect(hour_, &QComboBox::activated, this, Guarded([this] { InputChanged(); }));
    connect(date_, &QDateEdit::dateChanged, this, Guarded([this] { InputChanged(); }));
    connect(swap, &QAbstractButton::clicked, this, Guarded([this] { SwapAirports(); }));
    connect(search_, &QPushButton::clicked, this, [this] {
        if (context_.Runner.IsRunningFor(search_))
            context_.Runner.CancelSearch();
        else
            Commands().Run(TCommand::SearchExec);
    });
    connect(linksButton_, &QPushButton::clicked, this, Guarded([this] { ShowAirportLinks(); }));
}

void TAirPage::BuildResult() {
    result_->setObjectName("AirTabSheet");
    fromTo_ = NewPlainLabel({});
    fromTo_->setObjectName("lblAirportFromTo");
    fromTo_->setFont(UiFont(14, true));
    fromTo_->setWordWrap(true);
    day_ = NewPlainLabel({});
    day_->setObjectName("lblAirDay");
    day_->setFont(UiFont(12, true));
    validity_ = NewPlainLabel({});
    validity_->setObjectName("lblvalidity");
    previous_ = new QPushButton(GlyphIcon("chevron_left"), "前日");
    previous_->setObjectName("bbtAirPrev");
    SetHint(previous_, "前日の時刻表を表示します。");
    next_ = new QPushButton(GlyphIcon("chevron_right"), "翌日");
    next_->setObjectName("bbtAirNext");
    next_->setLayoutDirection(Qt::RightToLeft);
    SetHint(next_, "翌日の時刻表を表示します。");
    browser_ = new THtmlView(context_.Folders);
    browser_->setObjectName("wbrAirTimeTable");

    static constexpr TCommandButton kOutputs[] = {
        {TCommand::Print, "bbtAirTimeTablePrint", "Print", "結果を印刷"},
        {TCommand::SaveHtml, "bbtAirTimeTableHtml", "HTML", "結果をＨＴＭＬで保存"},
        {TCommand::ShowMap, "bbtAirTimeTableMap", "ShowMap", "指定されている空港を地図ソフトで表示します"},
        {TCommand::Weather, "bbtAirTimeTableWeather", "Weather", "指定されている空港の天気を表示します"},
    };
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    AddCommandButtons(*buttons, kOutputs, Commands());
    buttons->addSpacing(12);
    buttons->addWidget(fromTo_, 1);
    auto* days = new QHBoxLayout;
    days->setSpacing(8);
    days->addWidget(previous_);
    days->addWidget(day_);
    days->addWidget(next_);
    days->addSpacing(16);
    days->addWidget(validity_);
    days->addStretch();
    auto* header = new QWidget;
    header->setObjectName("pnlAirResultHeader");
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(4, 4, 4, 4);
    headerColumn->setSpacing(6);
    headerColumn->addLayout(buttons);
    headerColumn->addLayout(days);
    auto* column = new QVBoxLayout(result_);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);
    column->addWidget(header);
    column->addWidget(browser_, 1);
    SetFocusZone(header, TFocusZone::ResultOptions);
    SetFocusZone(browser_, TFocusZone::ResultDetail);

    connect(previous_, &QPushButton::clicked, this, Guarded([this] { StepDay(-1); }));
    connect(next_, &QPushButton::clicked, this, Guarded([this] { StepDay(1); }));
    connect(browser_, &THtmlView::LinkClicked, this,
            [this](const QString& address) { RunGuarded([&] { FollowLink(address); }); });
}

void TAirPage::OfferCommands() {
    const auto shown = [this] { return shown_.has_value(); };
    const TTimetableSource source{TTimetableKind::Air, kHeadingFile, kItemsFile};
    Commands().Offer(
        TCommand::SearchExec, [this] { Search(); }, [this] { return canSearch_ && !airports_.empty(); });
    Commands().Offer(
        TCommand::Print, [this, source] { PrintTimetable(context_.Settings, source, shell_.Window()); }, shown);
    Commands().Offer(
        TCommand::SaveHtml,
        [this, source] {
            SaveTimetable(context_.Folders, source,
                          shown_->FromName + "－" + shown_->ToName + shown_->Date.toString("yyyyMMdd"),
                          shell_.Window());
        },
        shown);
    Commands().Offer(
        TCommand::ShowMap, [this] { ChooseAirport(false); }, [this] { return !shownAirports_.empty(); });
    Commands().Offer(
        TCommand::Weather, [this] { ChooseAirport(true); }, [this] { return !shownAirports_.empty(); });
}

QWidget* TAirPage::InputPanel() {
    return inputs_;
}

QWidget* TAirPage::ResultPanel() {
    return result_;
}

void TAirPage::InitDateTimeInputs(const QDateTime& now) {
    const QSignalBlocker quiet(date_);
    date_->setDate(now.date());
    hour_->setCurrentIndex(std::clamp(now.time().hour(), kFirstHour, kLastHour) - kFirstHour);
}

void TAirPage::StartupFinished() {
    RunGuarded([this] { LoadAirportCombos(); });
}

void TAirPage::FocusFirstInput() {
    from_->setFocus();
}

void TAirPage::FocusZone(TFocusZone zone) {
    if (zone == TFocusZone::Inputs)
        FocusFirstInput();
    else if (zone == TFocusZone::ResultOptions && previous_->isEnabled())
        previous_->setFocus();
    else if (zone == TFocusZone::ResultDetail && shown_)
        browser_->FocusBrowserDocument();
}

void TAirPage::LoadAirportCombos() {
    std::vector<TAirportRow> rows = LoadAirportGrid(context_.Folders);
    if (rows.empty())
        return;
    airports_ = std::move(rows);
    for (QComboBox* list : {from_, to_}) {
        const QSignalBlocker quiet(list);
        list->clear();
        for (const TAirportRow& row : airports_)
            list->addItem(row.Name);
        auto* model = qobject_cast<QStandardItemModel*>(list->model());
        for (int index = 0; index < static_cast<int>(airports_.size()); ++index) {
            if (airports_[index].IsHeading()) {
                model->item(index)->setEnabled(false);
                model->item(index)->setFont(UiFont(12, true));
            }
        }
    }
    const auto firstAirport = [this](int from) {
        for (int index = from; index < static_cast<int>(airports_.size()); ++index) {
            if (!airports_[index].IsHeading())
                return index;
        }
        return -1;
    };
    const int from = firstAirport(0);
    const int to = from < 0 ? -1 : firstAirport(from + 1);
    from_->setCurrentIndex(from);
    to_->setCurrentIndex(to < 0 ? from : to);
    UpdateEnabled();
}

std::optional<TAirSearch> TAirPage::CurrentInputs() const {
    if (from_->currentIndex() < 0 || to_->currentIndex() < 0)
        return {};
    return TAirSearch{from_->currentText(), to_->currentText(), date_->date(), hour_->currentIndex() + kFirstHour};
}

void TAirPage::InputChanged() {
    const std::optional<TAirSearch> inputs = CurrentInputs();
    if (shown_ && inputs && inputs->FromName == shown_->FromName && inputs->ToName == shown_->ToName &&
        inputs->Date == shown_->Date) {
        // The same timetable at another hour needs no request.
        shown_->Hour = inputs->Hour;
        canSearch_ = false;
        Display();
    } else {
        canSearch_ = true;
        linksButton_->hide();
    }
    UpdateEnabled();
}

void TAirPage::SwapAirports() {
    const int from = from_->currentIndex();
    from_->setCurrentIndex(to_->currentIndex());
    to_->setCurrentIndex(from);
    InputChanged();
}

TRunResult TAirPage::Search() {
    if (!context_.Online.EnsureOnline() || context_.Runner.IsRequestRunning())
        return {};
    // Unset lists both read empty: they are told as unset, not as the same airport.
    QString complaint;
    if (from_->currentIndex() < 0 || to_->currentIndex() < 0)
        complaint = "空港指定で誤りがあります。";
    else if (from_->currentText() == to_->currentText())
        complaint = "同じ空港名です。";
    else if (hour_->currentIndex() < 0)
        complaint = "時刻指定で誤りがあります。";
    if (!complaint.isEmpty()) {
        ShowMessageDlg(complaint, TMsgType::Error);
        return {};
    }
    return Run(*CurrentInputs(), {}, {});
}

TRunResult TAirPage::Replay(const TAirSearch& search, const THashString& params, const TReplayFiles& files) {
    if (context_.Runner.IsRequestRunning())
        return {};
    shell_.ShowSearchPage(TPageKind::Air, TSubPage::Result);
    return Run(search, params, files);
}

TRunResult TAirPage::SearchAgain(const TAirSearch& search) {
    if (context_.Runner.IsRequestRunning() || !context_.Online.EnsureOnline())
        return {};
    shell_.ShowSearchPage(TPageKind::Air, TSubPage::Result);
    return RunFromInputs(search);
}

void TAirPage::StepDay(int days) {
    if (!shown_ || context_.Runner.IsRequestRunning() || !context_.Online.EnsureOnline())
        return;
    TAirSearch step = *shown_;
    step.Date = step.Date.addDays(days);
    step.Hour = hour_->currentIndex() + kFirstHour;
    RunFromInputs(step);
}

TRunResult TAirPage::RunFromInputs(const TAirSearch& search) {
    ShowInputs(search);
    const TRunResult result = Run(search, {}, {});
    // The inputs were written for this search: when it shows nothing, they name what is still shown.
    if (shown_ && *shown_ != search) {
        ShowInputs(*shown_);
        canSearch_ = false;
        UpdateEnabled();
    }
    return result;
}

void TAirPage::ShowInputs(const TAirSearch& search) {
    const QSignalBlocker quiet(date_);
    from_->setCurrentIndex(from_->findText(search.FromName));
    to_->setCurrentIndex(to_->findText(search.ToName));
    date_->setDate(search.Date);
    hour_->setCurrentIndex(std::clamp(search.Hour, kFirstHour, kLastHour) - kFirstHour);
}

TRunResult TAirPage::Run(const TAirSearch& search, const THashString& stored,
                         const std::optional<TReplayFiles>& replay) {
    const auto row = [this](const QString& name) -> const TAirportRow* {
        for (const TAirportRow& airport : airports_) {
            if (airport.Name == name && !airport.IsHeading())
                return &airport;
        }
        return nullptr;
    };
    const TAirportRow* from = row(search.FromName);
    const TAirportRow* to = row(search.ToName);
    if (!replay && (!from || !to))
        return {};
    THashString params = stored;
    context_.Session.AddCommonSearchParams(params);
    if (stored.GetCount() == 0 && from && to) {
        params.Put("history_off", "0");
        params.Put("SF", from->Code);
        params.Put("ST", to->Code);
        params.Put("DT", search.Date.toString("yyyyMMdd"));
        params.Put("TM", "-1");
        params.Put("SR", "0");
        params.Put("AIR", "-1");
        params.Put("AN", from->Area);
    }
    params.Put("api", "AirPortTimeTable");
    params.Put("V", "180");
    params.Put("ID", "tarvo");
    params.Put("FC", "700");
    const THistoryDisplay names{
        .Air = {search.FromName, search.ToName, from ? from->Area : QString(), HourText(search.Hour)}};

    bool noFlights = false;
    std::optional<TAirLabels> labels;
    std::vector<TChoice> airports;
    TNT_RSSReader links;
    const TDatabase& database = context_.Stations.Database();
    const TRunResult result = context_.Runner.RunWithRetry(
        search_,
        [&](TRun& run) {
            noFlights = false;
            const TSearchReply reply = run.Search(params, {.Replay = replay, .Display = &names});
            const TTrainDoc& document = *reply.Doc;
            if (document.Status != "0" || !document.AirTimetableDataList) {
                noFlights = true;
                return;
            }
            // A reply that lacks what the page needs changes nothing, not even the files of the shown timetable.
            const TShownFiles before(context_.Folders, {kHeadingFile, kItemsFile});
            try {
                labels = ReadLabels(*document.AirCondition);
                airports = ShownAirports(*document.AirTimetableDataList);
                const TAirTimetableToText writer(
                    context_.Folders, kItemsFile, document, kHeadingFile,
                    {ListAirlineImages(database), GetReserveLinkUrl(database, context_.Session.Endpoints())});
                writer.WriteHeader();
                writer.WriteFlights();
            } catch (const TError&) {
                labels.reset();
                before.Restore();
                throw TError(kTraindocError);
            }
            if (!replay && !document.AirTimetableDataList->IsEmpty()) {
                const TAirTimeTableData& first = document.AirTimetableDataList->First();
                try {
                    links = TAirportLink::RequestLinks(run.Session(), AirportOf(*first.StationFrom).Code,
                                                       AirportOf(*first.StationTo).Code, run.Stop());
                } catch (const TError&) {
                    // The strip just stays hidden.
                }
            }
        },
        [live = !replay](const QString& failure) {
            if (live && failure == kTraindocError)
                ShowCaptionedMessageDlg(kDisplayFailure, TMsgType::Error, kMbOK, kProductName);
            return live && failure != kTraindocError && ShowServerError(failure, true) == TModalResult::Retry;
        });
    if (result.Succeeded() && noFlights) {
        ShowMessageDlg("指定区間の運行はありません", TMsgType::Information);
    } else if (result.Succeeded() && labels) {
        shown_ = search;
        shownAirports_ = std::move(airports);
        links_ = std::move(links);
        canSearch_ = false;
        fromTo_->setText(labels->FromTo);
        day_->setText(labels->Day);
        validity_->setText(labels->Validity);
        Display();
        browser_->FocusBrowserDocument();
        const QString date = search.Date.toString("yyyyMMdd");
        if (date < labels->ValidFrom || date > labels->ValidTo)
            ShowMessageDlg("指定日は有効期間外です。\r\n指定日の時刻表は変更される可能性があります。",
                           TMsgType::Information);
        linksButton_->setVisible(!links_.ChannelTitle.isEmpty());
    }
    UpdateEnabled();
    if (!replay)
        shell_.SearchEnded();
    return result;
}

QString TAirPage::PagePath() const {
    return context_.Folders.InUserData(kPageFile);
}

void TAirPage::Display() {
    if (!shown_)
        return;
    WriteFontSizeCss(context_.Folders, context_.Settings.Get().PainSize);
    const TWriteResult made =
        MakeViewPages(context_.Folders, {TTimetableKind::Air, kHeadingFile, kItemsFile}, PagePath());
    if (!made || !browser_->LoadFile(PagePath(), QString("#%1_00").arg(shown_->Hour))) {
        browser_->ShowBlankBrowserPage();
        ShowCaptionedMessageDlg(made.Told(kDisplayFailure), TMsgType::Error, kMbOK, kProductName);
    }
}

void TAirPage::FollowLink(const QString& address) {
    if (!shown_ || context_.Runner.IsRequestRunning())
        return;
    if (!address.startsWith(kTimetableLinkPrefix, Qt::CaseInsensitive)) {
        const QString reserve = GetReserveLinkUrl(context_.Stations.Database(), context_.Session.Endpoints());
        const bool web =
            address.startsWith("http://", Qt::CaseInsensitive) || address.startsWith("https://", Qt::CaseInsensitive);
        if (web && !reserve.isEmpty() && address.startsWith(reserve) && !context_.Opener.OpenWebAddress(address))
            ShowMessageDlg("ブラウザが起動できません", TMsgType::Error);
        return;
    }
    const QStringList parts = address.mid(QString(kTimetableLinkPrefix).size()).split(',');

    const QTime time = QTime::fromString(parts.value(1), "h_mm");
    QString name = context_.Stations.GetStationName(parts.value(0));
    if (const auto shown = std::ranges::find(shownAirports_, parts.value(0), &TChoice::Code);
        name.isEmpty() && shown != shownAirports_.end())
        name = shown->Name; // an airport that the station list does not know
    if (parts.size() != 3 || !time.isValid() || name.isEmpty())
        return;
    const bool departure = parts[2] != "START"; // the arrival airport of a flight starts the train route
    const QString question = departure ? name + "を発駅に指定して検索しますか？ \r\n(30分後出発指定です。)"
                                       : name + "を着駅に指定して検索しますか？ \r\n(30分前到着指定です。)";
    if (ShowMessageDlg(question, TMsgType::Information, kMbOK | kMbCancel) != TModalResult::OK) {
        browser_->FocusBrowserDocument();
        return;
    }
    emit RouteSearchAsked(parts[0], time.addSecs((departure ? kRouteOffset : -kRouteOffset) * 60), departure);
}

void TAirPage::ChooseAirport(bool weather) {
    TAirStationSelectForm form(context_.Folders, shell_.Window());
    QStringList names;
    QStringList codes;
    for (const TChoice& airport : shownAirports_) {
        names << airport.Name;
        codes << airport.Code;
    }
    form.ShowAirportList(names, codes);
    form.exec();
    const QString code = form.ChosenAirportCode();
    if (code.isEmpty())
        return;
    if (weather) {
        if (!context_.Opener.OpenWebAddress(
                GetWeatherLinkUrl(context_.Stations.Database(), context_.Session.Endpoints(), code)))
            ShowMessageDlg("ブラウザが起動できません", TMsgType::Error);
    } else {
        context_.OutsideMaps.LaunchOutsideMap(code + "&oem=" + context_.Session.Oem() +
                                              "&media=" + context_.Session.Media());
    }
}

void TAirPage::ShowAirportLinks() {
    if (context_.Runner.IsRequestRunning() || links_.ChannelTitle.isEmpty())
        return;
    TfrmAirLink form(context_.Folders, shell_.Window());
    form.OpenWebAddress = [this](const QString& address) {
        if (!context_.Opener.OpenWebAddress(address))
            ShowMessageDlg("ブラウザが起動できません", TMsgType::Error);
    };
    std::vector<TAirLink> links;
    for (const TFeedItem& item : links_.Items)
        links.push_back({item.Title, item.Link.trimmed()});
    form.ShowLinkList(links);
    form.exec();
}

void TAirPage::UpdateEnabled() {
    const bool idle = !context_.Runner.IsRequestRunning();
    const bool searching = context_.Runner.IsRunningFor(search_);
    search_->SetCancelling(searching);
    search_->setEnabled(searching || (idle && canSearch_ && !airports_.empty()));
    for (QWidget* input : std::initializer_list<QWidget*>{from_, to_, date_, hour_})
        input->setEnabled(idle);
    previous_->setEnabled(idle && shown_);
    next_->setEnabled(idle && shown_);
    linksButton_->setEnabled(idle);
    Commands().Refresh();
}

} // namespace norvel
