#include "tickboard/ui/Tickboard.h"

#include "controls/MessageDialog.h"
#include "controls/Theme.h"
#include "foundation/settings/SettingsFile.h"
#include "foundation/startup/Companions.h"
#include "foundation/text/Numbers.h"
#include "platform/Codec.h"
#include "results/timetable/DayKinds.h"
#include "server/net/ServerErrors.h"
#include "server/requests/CalendarRequest.h"
#include "tickboard/BoardStations.h"
#include "tickboard/HandBack.h"
#include "tickboard/ui/Bookmark.h"
#include "tickboard/ui/StationSelect.h"
#include "tickboard/ui/TickerAlarm.h"
#include "timetables/ui/alarm/MainAlert.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>

namespace norvel {
namespace {

constexpr char kDefaultCaption[] = "電光掲示板";
constexpr char kErrorCaption[] = "エラー";
constexpr char kAlarmLossQuestion[] =
    "アラームが設定してあります。\r\n別の電光掲示板を開くと、\r\nアラームの設定はすべて解除されます。";
constexpr char kCloseQuestion[] = "アラームが設定してあります。\r\n終了するとアラームの設定もすべて解除されます。";
constexpr char kCommunicationText[] =
    "インターネットに通信できませんでした。インターネットに接続できているか確認してください。　　　";
constexpr char kOverAccessText[] = "同時接続数の上限を超えています。しばらくしてから再度ご利用願います。　　　";
constexpr char kInfoGap[] = "    ";
constexpr int kDesignWidth = 311;
constexpr int kDesignHeight = 291;
constexpr int kMinuteMs = 60'000;
constexpr int kRetrySoonMs = 5'000;
constexpr int kFirstServiceInfoMs = 10'000;
constexpr int kServiceInfoMs = 900'000;
/// A tick this much later than due means the computer slept: the clock is taken from the server again.
constexpr qint64 kSleepGapSeconds = 90;

const QColor kLime{0, 255, 0};
const QColor kRed{255, 0, 0};
const QColor kInfoBack{0, 0, 0};

QPushButton* NewButton(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QRadioButton* NewRadio(const char* name, const QString& caption) {
    auto* radio = new QRadioButton(caption);
    radio->setObjectName(name);
    return radio;
}

QWidget* NewPanel(const char* name, QBoxLayout* layout) {
    auto* panel = new QWidget;
    panel->setObjectName(name);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);
    panel->setLayout(layout);
    return panel;
}

int IntSetting(const TFolders& folders, const char* key, int fallback) {
    return ParseIntOr(ReadSetting(folders, key), fallback);
}

} // namespace

TNorvel90C971B8Tickboard::TNorvel90C971B8Tickboard(const TTickerServices& services, const TTickerStart& start,
                                                   QWidget* parent)
    : QWidget(parent), services_(services), start_(start),
      alarmForm_(nullptr), alertForm_(nullptr) {
    setObjectName("Norvel90C971B8Tickboard");
    setWindowTitle(kDefaultCaption);
    BuildControls();
    tmrEdit_.setInterval(kMinuteMs);
    tmrList_.setInterval(1000);
    tmrJiko_.setInterval(kFirstServiceInfoMs);
    connect(&tmrEdit_, &QTimer::timeout, this, &TNorvel90C971B8Tickboard::EditTimerTimer);
    connect(&tmrList_, &QTimer::timeout, this, &TNorvel90C971B8Tickboard::ListTimerTimer);
    connect(&tmrJiko_, &QTimer::timeout, this, &TNorvel90C971B8Tickboard::JikoTimerTimer);

    if (start_.HasBoard()) {
        board_ = start_.Board;
        boardFileName_ = start_.BoardFileName;
        boardFromCommandLine_ = true;
    }
    ApplyGeometry();
    EnableInputs(false);
}

TNorvel90C971B8Tickboard::~TNorvel90C971B8Tickboard() {
    CancelRequests();
}

void TNorvel90C971B8Tickboard::BuildControls() {
    lblInformation_ = NewPlainLabel({});
    lblInformation_->setObjectName("Information");
    lblInformation_->setFont(FixedFont(12));
    lblInformation_->setFrameShape(QFrame::Panel);
    lblInformation_->setFrameShadow(QFrame::Sunken);
    lblInformation_->setMinimumWidth(1);
    lblInformation_->setFixedHeight(22);
    lblInformation_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    SetBackColor(lblInformation_, kInfoBack);
    SetTextColor(lblInformation_, kLime);
    lblInformation_->installEventFilter(this);
    btnExtend_ = NewButton("ExtendButton", "▲");
    btnExtend_->setFixedSize(22, 22);
    btnExtend_->setFocusPolicy(Qt::NoFocus);
    auto* infoRow = new QHBoxLayout;
    infoRow->addWidget(lblInformation_, 1);
    infoRow->addWidget(btnExtend_);
    pnlInfo_ = NewPanel("InfoPanel", infoRow);
    pnlInfo_->setAutoFillBackground(true);
    pnlInfo_->setFixedHeight(35);

    rbtWeekday_ = NewRadio("WeekdayRadio", "平日");
    rbtSaturday_ = NewRadio("SaturdayRadio", "土曜");
    rbtHoliday_ = NewRadio("HolidayRadio", "休日");
    btnNorvel_ = NewButton("NorvelButton", "アプリ起動");
    auto* headerRow = new QHBoxLayout;
    headerRow->addWidget(rbtWeekday_);
    headerRow->addWidget(rbtSaturday_);
    headerRow->addWidget(rbtHoliday_);
    headerRow->addStretch(1);
    headerRow->addWidget(btnNorvel_);
    pnlHeader_ = NewPanel("HeaderPanel", headerRow);

    btnBookmark_ = NewButton("BookmarkBitBtn", "表示駅設定");
    btnSet_ = NewButton("SetBitBtn", "アラーム設定");
    btnSet_->setToolTip(PlainToolTip("この列車の発車時刻に連動したアラームを設定"));
    btnCancel_ = NewButton("CancelBitBtn", "解除");
    btnCancel_->setToolTip(PlainToolTip("アラームを解除"));
    btnSet_->setEnabled(false);
    btnCancel_->setEnabled(false);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(btnBookmark_);
    buttonRow->addStretch(1);
    buttonRow->addWidget(btnSet_);
    buttonRow->addWidget(btnCancel_);
    pnlButtons_ = NewPanel("ButtonPanel", buttonRow);

    lbxPlate_ = new QListWidget;
    lbxPlate_->setObjectName("Plate");
    lbxPlate_->setFont(FixedFont(12));
    lbxPlate_->setFocusPolicy(Qt::NoFocus);
    lbxPlate_->setSelectionMode(QAbstractItemView::SingleSelection);
    lbxPlate_->setContextMenuPolicy(Qt::CustomContextMenu);
    lbxPlate_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    lblRevision_ = NewPlainLabel("時刻表");
    lblRevision_->setObjectName("Revision");
    lblRevision_->setFont(FixedFont(12));
    auto* footerRow = new QHBoxLayout;
    footerRow->addWidget(lblRevision_);
    pnlFooter_ = NewPanel("FooterPanel", footerRow);

    pumSetStation_ = new QMenu(this);
    pumSetStation_->setObjectName("pumSetStation");
    QAction* mniFrom = pumSetStation_->addAction("下車駅を指定して検索");
    mniFrom->setObjectName("mniFrom");

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(0);
    column->addWidget(pnlInfo_);
    column->addWidget(pnlHeader_);
    column->addWidget(pnlButtons_);
    column->addWidget(lbxPlate_, 1);
    column->addWidget(pnlFooter_);

    for (QRadioButton* radio : {rbtWeekday_, rbtSaturday_, rbtHoliday_})
        connect(radio, &QRadioButton::clicked, this, [this, radio] {
            ChangeDay(radio == rbtHoliday_ ? "2" : radio == rbtSaturday_ ? "1" : "0");
        });
    connect(btnExtend_, &QPushButton::clicked, this, &TNorvel90C971B8Tickboard::ExtendButtonClick);
    connect(btnNorvel_, &QPushButton::clicked, this, &TNorvel90C971B8Tickboard::NorvelButtonClick);
    connect(btnBookmark_, &QPushButton::clicked, this, &TNorvel90C971B8Tickboard::BookmarkBitBtnClick);
    connect(btnSet_, &QPushButton::clicked, this, &TNorvel90C971B8Tickboard::SetBitBtnClick);
    connect(btnCancel_, &QPushButton::clicked, this, &TNorvel90C971B8Tickboard::CancelBitBtnClick);
    connect(lbxPlate_, &QListWidget::itemClicked, this, &TNorvel90C971B8Tickboard::PlateClick);
    connect(lbxPlate_, &QListWidget::itemDoubleClicked, this, &TNorvel90C971B8Tickboard::PlateDblClick);
    connect(lbxPlate_, &QWidget::customContextMenuRequested, this, &TNorvel90C971B8Tickboard::PlateContextMenu);
    connect(mniFrom, &QAction::triggered, this, &TNorvel90C971B8Tickboard::mniFromClick);
}

bool TNorvel90C971B8Tickboard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblInformation_ && event->type() == QEvent::MouseButtonRelease)
        InformationClick();
    return QWidget::eventFilter(watched, event);
}

// ---- Geometry and closing

void TNorvel90C971B8Tickboard::ApplyGeometry() {
    const QRect work = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    setMinimumWidth(kDesignWidth);
    const int width = IntSetting(services_.Folders, "TickboardWidth", kDesignWidth);
    const int height = IntSetting(services_.Folders, "TickboardHeight", kDesignHeight);
    int left = IntSetting(services_.Folders, "TickboardLeft", work.left() + (work.width() - width) / 2);
    int top = IntSetting(services_.Folders, "TickboardTop", work.top() + (work.height() - height) / 2);
    if (left > work.right())
        left = work.left() + work.width() / 2;
    if (top > work.bottom())
        top = work.top() + work.height() / 2;
    setGeometry(left, top, width, height);
    // What is saved starts as what was applied, so a window that is never moved keeps its place.
    savedGeometry_ = QRect(left, top, width, height);
    restoreHeight_ = height;
    if (ReadSetting(services_.Folders, "TickboardWS") == "2")
        setWindowState(Qt::WindowMaximized);
}

void TNorvel90C971B8Tickboard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!isMaximized() && !isMinimized() && isVisible()) {
        savedGeometry_ = geometry();
        if (!collapsed_)
            restoreHeight_ = height();
    }
}

void TNorvel90C971B8Tickboard::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (!isMaximized() && !isMinimized() && isVisible())
        savedGeometry_.moveTopLeft(geometry().topLeft());
}

void TNorvel90C971B8Tickboard::SaveGeometry() {
    const QString state = isMinimized() ? "1" : isMaximized() ? "2" : "0";
    WriteSettings(services_.Folders, {{"TickboardLeft", QString::number(savedGeometry_.left())},
                                      {"TickboardTop", QString::number(savedGeometry_.top())},
                                      {"TickboardWidth", QString::number(savedGeometry_.width())},
                                      {"TickboardHeight", QString::number(restoreHeight_)},
                                      {"TickboardWS", state}});
}

void TNorvel90C971B8Tickboard::ExtendButtonClick() {
    collapsed_ = !collapsed_;
    for (QWidget* panel : {pnlHeader_, pnlButtons_, static_cast<QWidget*>(lbxPlate_), pnlFooter_})
        panel->setVisible(!collapsed_);
    btnExtend_->setText(collapsed_ ? "▼" : "▲");
    if (collapsed_) {
        setFixedHeight(pnlInfo_->height());
    } else {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        resize(width(), restoreHeight_);
    }
}

void TNorvel90C971B8Tickboard::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (ending_)
        return event->accept();
    if (alarms_.AnySet() &&
        ShowMessageDlg(kCloseQuestion, TMsgType::Confirmation, kMbOK | kMbCancel) == TModalResult::Cancel)
        return;
    SaveGeometry();
    End(0);
}

void TNorvel90C971B8Tickboard::End(int exitCode) {
    if (ending_)
        return;
    ending_ = true;
    CancelRequests();
    tmrEdit_.stop();
    tmrList_.stop();
    tmrJiko_.stop();
    emit Ended(exitCode);
}

void TNorvel90C971B8Tickboard::CancelRequests() {
    for (auto* request : {&timetableRequest_, &timeRequest_, &serviceInfoRequest_}) {
        if (*request)
            (*request)->request_stop();
    }
}

// ---- Start-up and clock

bool TNorvel90C971B8Tickboard::FormCreateSub() {
    startupDone_ = false;
    timeRequest_.emplace();
    const TServerDateTime time = services_.Server.FetchTime(timeRequest_->get_token());
    timeRequest_.reset();
    if (ending_)
        return false;
    if (!time.IsOk()) {
        if (start_.BackgroundStart) {
            End(0);
            return false;
        }
        errorState_ = TErrorState::Communication;
        ErrorControl(kCommunicationError);
        tmrList_.start();
        tmrEdit_.start(kMinuteMs);
        resyncCounter_ = 0;
        startupFinished_ = true;
        return false;
    }
    serviceDate_ = time.Date;
    clock_.SetFromServer(time.Time);
    lastTick_ = services_.Clock.Now();
    startupDone_ = true;
    resyncCounter_ = 0;
    if (boardFromCommandLine_)
        EditTimerTimer();
    tmrEdit_.start(kMinuteMs);
    if (boardFileName_.isEmpty())
        boardFileName_ = kMainBoardFile;
    EnableInputs(true);

    // Between midnight and 03:00 the evening's timetable still runs.
    const QString serviceDay = ServiceDayOf(serviceDate_, time.Time);
    UpdateCalendar(services_.Server.Session(), serviceDate_);
    calendar_ = TCalendar::Load(services_.Folders);
    lastCalendarDate_ = serviceDay;
    bool shown = true;
    if (!boardFromCommandLine_) {
        const TBoardKey home = GetHomeBoardEntry(services_.Stations.Database());
        board_ = {home.StationKey, home.DirectionCode, DayKindCode(calendar_.GetDayKind(serviceDay))};
        shown = RequestTimetable();
    }
    if (ending_)
        return false;
    if (shown)
        LoadBoardFile(boardFileName_);
    tmrList_.start();
    if (errorState_ == TErrorState::None) {
        SetRadioButton();
        tmrJiko_.start(kFirstServiceInfoMs);
    }
    startupFinished_ = true;
    return shown;
}

void TNorvel90C971B8Tickboard::EditTimerTimer() {
    if (ending_)
        return;
    if (!startupDone_) {
        FormCreateSub();
        return;
    }
    const QDateTime now = services_.Clock.Now();
    if (lastTick_.isValid() && lastTick_.secsTo(now) > tmrEdit_.interval() / 1000 + kSleepGapSeconds)
        resyncCounter_ = 0;
    lastTick_ = now;
    if (resyncCounter_ != 0 && errorState_ == TErrorState::None) {
        tmrEdit_.setInterval(kMinuteMs);
        clock_.AdvanceMinute();
        BoardUpdate();
        resyncCounter_ = (resyncCounter_ + 1) % kResyncTicks;
        return;
    }
    if (timetableRequest_ || timeRequest_) {
        tmrEdit_.setInterval(kRetrySoonMs);
        return;
    }
    resyncCounter_ = (resyncCounter_ + 1) % kResyncTicks;
    if (serviceInfoRequest_) {
        serviceInfoRequest_->request_stop();
        tmrJiko_.setInterval(kFirstServiceInfoMs);
    }
    timeRequest_.emplace();
    const TServerDateTime time = services_.Server.FetchTime(timeRequest_->get_token());
    timeRequest_.reset();
    if (ending_)
        return;
    if (time.IsOk()) {
        clock_.SetFromServer(time.Time);
        if (errorState_ == TErrorState::Communication) {
            errorState_ = TErrorState::None;
            EnableInputs(true);
        }
        startupDone_ = true;
        serviceDate_ = time.Date;
        const bool dayChange = IsDayChange(time.Date, time.Time, lastCalendarDate_);
        if (dayChange) {
            if (UpdateCalendar(services_.Server.Session(), serviceDate_) == TCalendarUpdate::Requested)
                calendar_ = TCalendar::Load(services_.Folders);
            lastCalendarDate_ = serviceDate_;
        }
        BoardUpdate();
        if (dayChange)
            ChangeDay(DayKindCode(calendar_.GetDayKind(serviceDate_)));
    } else {
        ResyncFailed(time);
    }
    tmrEdit_.setInterval(kMinuteMs);
}

void TNorvel90C971B8Tickboard::ResyncFailed(const TServerDateTime& time) {
    if (time.Status == TServerDateTime::kUserCancelled)
        return;
    if (time.Status != TServerDateTime::kFailed) {
        clock_.AdvanceMinute();
        return;
    }
    if (!boardFromCommandLine_ || !serviceDate_.isEmpty()) {
        // The server's date is known: the clock runs on the computer's time until the server answers again.
        const QTime local = services_.Clock.Now().time();
        clock_.SetMinutes(local.hour() * 60 + local.minute());
        BoardUpdate();
        return;
    }
    errorState_ = TErrorState::Communication;
    ErrorControl(kCommunicationError);
}

// ---- Requests

bool TNorvel90C971B8Tickboard::RequestTimetable() {
    EnableInputs(false);
    if (errorState_ == TErrorState::Communication) {
        resyncCounter_ = 0;
        EditTimerTimer();
    }
    if (timeRequest_) {
        timeRequest_->request_stop();
        tmrEdit_.setInterval(kRetrySoonMs);
    }
    if (serviceInfoRequest_) {
        serviceInfoRequest_->request_stop();
        tmrJiko_.setInterval(kFirstServiceInfoMs);
    }
    bool succeeded = false;
    timetableRequest_.emplace();
    try {
        services_.Server.FetchBoard(board_, serviceDate_, timetableRequest_->get_token());
        boardFileName_ = kTickerBoardFile;
        EnableInputs(true);
        succeeded = true;
    } catch (const TCancelledError&) {
    } catch (const TError& error) {
        if (start_.BackgroundStart && !startupFinished_) {
            timetableRequest_.reset();
            End(0);
            return false;
        }
        ErrorControl(error.Message());
        if (error.Message() == kCommunicationError)
            errorState_ = TErrorState::Communication;
        else if (error.Message() == kOverAccess)
            errorState_ = TErrorState::OverAccess;
    }
    timetableRequest_.reset();
    serviceInfoText_.clear();
    return succeeded;
}

bool TNorvel90C971B8Tickboard::ReloadBoard() {
    lbxPlate_->clear();
    rows_.clear();
    plateActive_ = false;
    boardFile_.reset();
    countdownText_.clear();
    btnSet_->setEnabled(false);
    btnCancel_->setEnabled(false);
    if (!RequestTimetable() || ending_)
        return false;
    LoadBoardFile(boardFileName_);
    SetRadioButton();
    return true;
}

void TNorvel90C971B8Tickboard::JikoTimerTimer() {
    if (ending_ || !boardFile_)
        return;
    if (timetableRequest_ || timeRequest_ || serviceInfoRequest_) {
        tmrJiko_.setInterval(kFirstServiceInfoMs);
        return;
    }
    serviceInfoRequest_.emplace();
    try {
        const TServiceInfo info =
            services_.Server.FetchServiceInfo(boardFile_->Line, serviceDate_, serviceInfoRequest_->get_token());
        if (info.AnswerCode == "0")
            errorState_ = TErrorState::None;
        else if (info.AnswerCode == "2")
            errorState_ = TErrorState::OverAccess;
        serviceRecords_ = info.Records;
        serviceInfoText_ = ServiceInfoText(serviceRecords_);
        UpdateInfoLine();
    } catch (const TCancelledError&) {
    } catch (const TError&) {
        errorState_ = TErrorState::Communication;
    }
    serviceInfoRequest_.reset();
    tmrJiko_.setInterval(kServiceInfoMs);
}

// ---- The board

void TNorvel90C971B8Tickboard::LoadBoardFile(const QString& fileName) {
    std::optional<TBoardFile> file = ReadTickerFile(services_.Folders, fileName);
    if (!file) {
        End(0);
        return;
    }
    boardFileName_ = fileName;
    boardFile_ = std::move(file);
    serviceInfoText_.clear();
    serviceRecords_.clear();
    UpdateInfoLine();
    if (startupDone_)
        tmrJiko_.start(kFirstServiceInfoMs);
    lblRevision_->setText("時刻表 " + boardFile_->Revision);
    const QString caption = boardFile_->Station + "・" + boardFile_->Line + " " + boardFile_->Direction;
    setWindowTitle(caption);
    qApp->setApplicationDisplayName({});
    alarms_.Clear();
    if (alarmForm_)
        alarmForm_->reject();
    if (alertForm_)
        alertForm_->reject();
    lbxPlate_->clear();
    rows_.clear();
    plateActive_ = true;
    ListUpData();
    BoardUpdate();
    marqueeRunning_ = false;
    ShowInfo({}, false);
}

void TNorvel90C971B8Tickboard::ListUpData() {
    btnSet_->setEnabled(false);
    btnCancel_->setEnabled(false);
    if (!boardFile_ || !plateActive_)
        return;
    const std::optional<int> selected =
        SelectedRow() ? std::optional<int>(SelectedRow()->Departure) : std::optional<int>();
    const int top = lbxPlate_->verticalScrollBar()->value();
    const int now = ServiceMinutes(clock_.Text());
    if (rows_.empty() && LastTrainHasLeft(*boardFile_, now)) {
        // The day's last train has left: the board stays empty until the service day begins again.
        countdownText_.clear();
        shownInfoText_.clear();
        ShowInfo({}, false);
        return;
    }
    TBoardRows rows = norvel::ListUpData(*boardFile_, now, [this](int departure) { return alarms_.IsSet(departure); });
    std::vector<int> shown;
    for (const TBoardRow& row : rows.Rows)
        shown.push_back(row.Departure);
    alarms_.Keep(shown);
    rows_ = std::move(rows.Rows);
    rowTextWidth_ = rows.TextWidth;
    lbxPlate_->clear();
    for (const TBoardRow& row : rows_)
        lbxPlate_->addItem(row.Text);
    if (rows_.empty()) {
        countdownText_.clear();
        ShowInfo({}, false);
    }
    if (!selected)
        return;
    const auto row = std::ranges::find(rows_, *selected, &TBoardRow::Departure);
    if (row == rows_.end())
        return;
    lbxPlate_->setCurrentRow(static_cast<int>(row - rows_.begin()));
    lbxPlate_->verticalScrollBar()->setValue(top);
    btnSet_->setEnabled(true);
    btnCancel_->setEnabled(alarms_.IsSet(*selected));
}

void TNorvel90C971B8Tickboard::BoardUpdate() {
    if (errorState_ == TErrorState::OverAccess) {
        ErrorControl(kOverAccess);
        return;
    }
    if (!boardFile_ || !plateActive_)
        return;
    const int now = ServiceMinutes(clock_.Text());
    if (rows_.empty()) {
        ListUpData();
        if (rows_.empty()) {
            CheckAlarms(clock_.Text());
            return;
        }
    }
    const TBoardRow& first = rows_.front();
    const int next = ServiceMinutes(boardFile_->Departures[first.Departure]);
    const QString nextText = NextDepartureText(first);
    CheckAlarms(clock_.Text());
    if (now < next) {
        if (!serviceInfoText_.isEmpty() && !showingServiceInfo_) {
            ShowInfo(serviceInfoText_, true);
        } else {
            countdownText_ = CountdownText(nextText, next, now);
            ShowInfo(countdownText_, false);
        }
        return;
    }
    ListUpData();
    if (!rows_.empty())
        BoardUpdate();
}

void TNorvel90C971B8Tickboard::ShowInfo(const QString& text, bool serviceInformation) {
    showingServiceInfo_ = serviceInformation;
    shownInfoText_ = text;
    SetTextColor(lblInformation_, serviceInformation ? kRed : kLime);
    lblInformation_->setCursor(serviceInformation ? Qt::PointingHandCursor : Qt::ArrowCursor);
    lblInformation_->setText(text.isEmpty() ? QString() : text + kInfoGap);
}

QString TNorvel90C971B8Tickboard::InfoText() const {
    return lblInformation_->text();
}

void TNorvel90C971B8Tickboard::UpdateInfoLine() {
    const bool hasInformation = !serviceInfoText_.isEmpty();
    SetBackColor(pnlInfo_, hasInformation ? kRed : palette().color(QPalette::Button));
    if (!hasInformation)
        ShowInfo(countdownText_, false);
}

bool TNorvel90C971B8Tickboard::InfoTextFits(const QString& text) const {
    const int byteWidth = lblInformation_->fontMetrics().horizontalAdvance('0');
    return Cp932Length(text) * byteWidth <= lblInformation_->contentsRect().width() - 2 * lblInformation_->margin();
}

void TNorvel90C971B8Tickboard::ListTimerTimer() {
    if (ending_)
        return;
    if (parkedBoard_ && !askingAboutParkedBoard_)
        AskAboutParkedBoard();
    if (InfoTextFits(shownInfoText_)) {
        // An error display stays as it is until the next request.
        if (!marqueeRunning_ && plateActive_ && errorState_ == TErrorState::None)
            BoardUpdate();
        marqueeRunning_ = false;
        return;
    }
    marqueeRunning_ = true;
    // Service information runs off to the left; the countdown circles.
    shownInfoText_ = showingServiceInfo_ ? DropFirstCharacter(shownInfoText_) : RotateFirstCharacter(shownInfoText_);
    lblInformation_->setText(shownInfoText_ + kInfoGap);
}

void TNorvel90C971B8Tickboard::CheckAlarms(const QString& now) {
    if (alertForm_ && alertForm_->isVisible())
        return;
    const auto due = alarms_.TakeDue(now);
    if (!due)
        return;
    QString train;
    if (const auto row = std::ranges::find(rows_, due->first, &TBoardRow::Departure); row != rows_.end())
        train = NextDepartureText(*row);
    showNormal();
    raise();
    activateWindow();
    // A picture or video that cannot be shown leaves the pop-up with the texts alone.
    AlertForm().ShowAlert({windowTitle(), train}, {0, due->second.ImagePath, due->second.SoundPath});
}

bool TNorvel90C971B8Tickboard::ConfirmAlarmLoss() {
    return !alarms_.AnySet() ||
           ShowMessageDlg(kAlarmLossQuestion, TMsgType::Confirmation, kMbOK | kMbCancel) != TModalResult::Cancel;
}

void TNorvel90C971B8Tickboard::ErrorControl(const QString& message) {
    btnBookmark_->setEnabled(false);
    btnNorvel_->setEnabled(false);
    for (QRadioButton* radio : {rbtWeekday_, rbtSaturday_, rbtHoliday_})
        radio->setEnabled(false);
    btnSet_->setEnabled(false);
    lblRevision_->clear();
    if (message != kNoTrainsRunning)
        setWindowTitle(kErrorCaption);
    if (message == kCommunicationError) {
        countdownText_ = kCommunicationText;
        ShowInfo(kCommunicationText, false);
    } else if (message == kOverAccess) {
        ShowInfo(kOverAccessText, false);
        lbxPlate_->clear();
        rows_.clear();
        plateActive_ = false;
    } else if (message == kNoTrainsRunning) {
        ShowInfo(message, false);
        btnBookmark_->setEnabled(true);
        btnNorvel_->setEnabled(true);
        lbxPlate_->clear();
        lbxPlate_->addItem(message);
        rows_.clear();
        boardFile_.reset();
        plateActive_ = false;
        if (const auto names = LookUpBoardNames(services_.Stations.Database(), board_.StationKey, board_.DirectionCode))
            setWindowTitle(BoardCaption(*names));
        for (QRadioButton* radio : {rbtWeekday_, rbtSaturday_, rbtHoliday_})
            radio->setEnabled(true);
    }
}

void TNorvel90C971B8Tickboard::EnableInputs(bool enabled) {
    btnBookmark_->setEnabled(enabled);
    btnNorvel_->setEnabled(enabled);
    for (QRadioButton* radio : {rbtWeekday_, rbtSaturday_, rbtHoliday_})
        radio->setEnabled(enabled);
}

void TNorvel90C971B8Tickboard::SetRadioButton() {
    QRadioButton* radio = board_.DayType == "2" ? rbtHoliday_ : board_.DayType == "1" ? rbtSaturday_ : rbtWeekday_;
    radio->setChecked(true);
    checkedDay_ = board_.DayType == "2" || board_.DayType == "1" ? board_.DayType : "0";
}

void TNorvel90C971B8Tickboard::ChangeDay(const QString& dayType) {
    if (dayType == checkedDay_) {
        SetRadioButton();
        return;
    }
    if (!ConfirmAlarmLoss()) {
        TBoardKey kept = board_;
        kept.DayType = checkedDay_;
        std::swap(kept, board_);
        SetRadioButton();
        std::swap(kept, board_);
        return;
    }
    checkedDay_ = dayType;
    alarms_.Clear();
    ShowInfo({}, false);
    board_.DayType = dayType;
    SetRadioButton();
    ReloadBoard();
}

// ---- Boards from the route finder

void TNorvel90C971B8Tickboard::HandleMessage(const TProgramMessage& message) {
    switch (message.Number) {
    case WM_NORVEL_SHOWBOARD:
        WMShowBoard(static_cast<quint32>(message.WParam));
        break;
    case WM_NORVEL_CLOSETICKBOARD:
        End(0);
        break;
    case WM_NORVEL_ACTIVATETICKBOARD:
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->raise();
            modal->activateWindow();
        } else {
            showNormal();
            raise();
            activateWindow();
        }
        break;
    case WM_COPYDATA: {
        TBoardMessage board{message.WParam == 1 ? 1 : 2, board_, true};
        ApplyBoardText(QString::fromUtf8(message.Data), board.Board);
        if (parkedBoard_ || alarms_.AnySet() || AlarmFormsShow())
            parkedBoard_ = board;
        else
            ApplyBoardMessage(board);
        break;
    }
    default:
        break;
    }
}

void TNorvel90C971B8Tickboard::WMShowBoard(quint32 wParam) {
    showNormal();
    raise();
    activateWindow();
    const TBoardMessage message = ParseBoardMessage(wParam);
    if (bookmarkForm_ && bookmarkForm_->isVisible())
        bookmarkForm_->reject();
    // A later request replaces a waiting one whole, so its file and its board stay together.
    if (parkedBoard_ || alarms_.AnySet() || AlarmFormsShow()) {
        parkedBoard_ = message;
        return;
    }
    ApplyBoardMessage(message);
    EnableInputs(true);
}

void TNorvel90C971B8Tickboard::ApplyBoardMessage(const TBoardMessage& message) {
    if (!message.Board.StationKey.isEmpty())
        board_.StationKey = message.Board.StationKey;
    if (!message.Board.DirectionCode.isEmpty())
        board_.DirectionCode = message.Board.DirectionCode;
    if (message.ValidDay) {
        board_.DayType = message.Board.DayType;
        SetRadioButton();
    }
    boardFromCommandLine_ = true;
    if (serviceDate_.isEmpty())
        EditTimerTimer();
    if (!serviceDate_.isEmpty()) {
        errorState_ = errorState_ == TErrorState::OverAccess ? errorState_ : TErrorState::None;
        LoadBoardFile(BoardFileOfDigit(message.FileDigit));
    }
}

void TNorvel90C971B8Tickboard::AskAboutParkedBoard() {
    askingAboutParkedBoard_ = true;
    const bool take = ShowMessageDlg(kAlarmLossQuestion, TMsgType::Confirmation, kMbOK | kMbCancel) == TModalResult::OK;
    if (take && parkedBoard_) {
        ApplyBoardMessage(*parkedBoard_);
        EnableInputs(true);
    } else if (alertForm_ && alertForm_->isVisible()) {
        alertForm_->activateWindow();
    } else if (alarmForm_ && alarmForm_->isVisible()) {
        alarmForm_->activateWindow();
    }
    parkedBoard_.reset();
    askingAboutParkedBoard_ = false;
}

// ---- Rows and alarms

// The alarm forms are made on first use and then kept, so that files added to their lists stay.
TTickerAlarmForm& TNorvel90C971B8Tickboard::AlarmForm() {
    if (!alarmForm_) {
        alarmForm_ = new TTickerAlarmForm(services_.Folders, services_.Media, this);
        alarmForm_->setObjectName("AlarmForm");
    }
    return *alarmForm_;
}

TNorvelMainAlert& TNorvel90C971B8Tickboard::AlertForm() {
    if (!alertForm_) {
        alertForm_ = new TNorvelMainAlert(services_.Media, this);
        alertForm_->setObjectName("AlertForm");
        connect(alertForm_, &QDialog::finished, this, [this] { ListUpData(); });
    }
    return *alertForm_;
}

bool TNorvel90C971B8Tickboard::AlarmFormsShow() const {
    return (alarmForm_ && alarmForm_->isVisible()) || (alertForm_ && alertForm_->isVisible());
}

const TBoardRow* TNorvel90C971B8Tickboard::SelectedRow() const {
    const int index = lbxPlate_->currentRow();
    if (!plateActive_ || index < 0 || index >= static_cast<int>(rows_.size()) ||
        !lbxPlate_->currentItem()->isSelected())
        return nullptr;
    return &rows_[index];
}

QString TNorvel90C971B8Tickboard::TrainTime(const TBoardRow& row) const {
    const TBoardDeparture& departure = boardFile_->Departures[row.Departure];
    return PadLeftWithZeros(departure.Hour, 2) + ':' + PadLeftWithZeros(departure.Minute, 2);
}

void TNorvel90C971B8Tickboard::PlateClick() {
    btnSet_->setEnabled(false);
    btnCancel_->setEnabled(false);
    const TBoardRow* row = SelectedRow();
    if (!row)
        return;
    btnCancel_->setEnabled(alarms_.IsSet(row->Departure));
    btnSet_->setEnabled(true);
}

void TNorvel90C971B8Tickboard::SetBitBtnClick() {
    const TBoardRow* row = SelectedRow();
    if (!row)
        return;
    const int departure = row->Departure;
    const QString trainTime = TrainTime(*row);
    const int left = AlarmMinutesBetween(trainTime, clock_.Text()) - 1;
    if (left <= 0) {
        ShowMessageDlg(kTrainTooSoon, TMsgType::Error);
        return;
    }
    TRowAlarm* existing = alarms_.Find(departure);
    std::optional<TRowAlarm> before;
    TAlarmChoice choice{left > 9 ? 10 : left, {}, {}};
    if (existing && existing->Armed) {
        before = *existing;
        existing->Armed = false; // it cannot fire while it is edited
        choice = {AlarmMinutesBetween(trainTime, existing->Time), existing->ImagePath, existing->SoundPath};
    }
    AlarmForm().Prepare(choice, std::min(left, kMaxAlarmMinutes));
    const bool accepted = alarmForm_->exec() == QDialog::Accepted;
    if (ending_)
        return;
    const bool stillShown = std::ranges::find(rows_, departure, &TBoardRow::Departure) != rows_.end();
    if (accepted) {
        alarms_.Drop(departure);
        const TAlarmChoice chosen = alarmForm_->Choice();
        const QString alarmTime = AlarmTimeBefore(trainTime, chosen.Minutes);
        if (!stillShown)
            ShowMessageDlg(kTrainTooSoon, TMsgType::Error);
        else if (AlarmMinutesBetween(alarmTime, clock_.Text()) < 1)
            ShowMessageDlg(kAlarmTooLate, TMsgType::Error);
        else
            alarms_.Set(departure, {true, alarmTime, chosen.ImagePath, chosen.SoundPath});
    } else if (before) {
        // The alarm as it was, unless its time has passed meanwhile.
        const QString alarmTime = AlarmTimeBefore(trainTime, AlarmMinutesBetween(trainTime, before->Time));
        if (!stillShown || AlarmMinutesBetween(alarmTime, clock_.Text()) < 1) {
            alarms_.Drop(departure);
            ShowMessageDlg(kAlarmNotRestored, TMsgType::Error);
        } else {
            alarms_.Set(departure, *before);
        }
    }
    ListUpData();
}

void TNorvel90C971B8Tickboard::CancelBitBtnClick() {
    const TBoardRow* row = SelectedRow();
    if (!row)
        return;
    alarms_.Drop(row->Departure);
    ListUpData();
    ShowMessageDlg("アラーム設定を解除しました。", TMsgType::Information);
}

// ---- Other windows

void TNorvel90C971B8Tickboard::BookmarkBitBtnClick() {
    if (services_.Stations.DatabaseLoadState() == TLoadState::Running)
        services_.Stations.WaitForLoaders();
    if (!bookmarkForm_)
        bookmarkForm_ = new TBookmarkForm(services_.Stations, this);
    if (!bookmarkForm_->PrepareForCurrentBoard(board_, windowTitle()))
        return;
    tmrJiko_.stop();
    if (bookmarkForm_->exec() != QDialog::Accepted || !bookmarkForm_->Chosen() || ending_) {
        tmrJiko_.start();
        return;
    }
    if (!ConfirmAlarmLoss()) {
        tmrJiko_.start();
        return;
    }
    alarms_.Clear();
    btnSet_->setEnabled(false);
    btnCancel_->setEnabled(false);
    board_.StationKey = bookmarkForm_->Chosen()->StationKey;
    board_.DirectionCode = bookmarkForm_->Chosen()->DirectionCode;
    ReloadBoard();
    tmrJiko_.start(kFirstServiceInfoMs);
}

void TNorvel90C971B8Tickboard::InformationClick() {
    if (serviceInfoText_.isEmpty())
        return;
    if (!serviceInfoForm_)
        serviceInfoForm_ = new TServiceInfoForm(this);
    serviceInfoForm_->SetReport(ServiceInfoLines(services_.Stations.Database(), serviceRecords_));
    serviceInfoForm_->show();
    serviceInfoForm_->raise();
}

void TNorvel90C971B8Tickboard::PlateContextMenu(const QPoint& position) {
    if (!btnBookmark_->isEnabled() || lbxPlate_->count() == 0)
        return;
    if (!lbxPlate_->currentItem() || !lbxPlate_->currentItem()->isSelected())
        lbxPlate_->setCurrentRow(0);
    pumSetStation_->popup(lbxPlate_->viewport()->mapToGlobal(position));
}

QString TNorvel90C971B8Tickboard::BoardStationCode() const {
    return GetStationByLineStationCode(services_.Stations.Database(), board_.StationKey);
}

void TNorvel90C971B8Tickboard::NorvelButtonClick() {
    HandBackToRouteFinder(services_.Folders, {BoardStationCode(), {}, {}});
}

void TNorvel90C971B8Tickboard::PlateDblClick() {
    const TBoardRow* row = SelectedRow();
    if (!row)
        return;
    HandBackToRouteFinder(services_.Folders, {BoardStationCode(), {}, LaunchTime(TrainTime(*row))});
}

void TNorvel90C971B8Tickboard::mniFromClick() {
    const TBoardRow* row = SelectedRow();
    TfrmTimeTickStationSelectForm form(services_.Folders, services_.Stations, services_.Clock, this);
    form.PrepareForRow(BoardStationCode(), row ? LaunchTime(TrainTime(*row)) : QString(), serviceDate_);
    form.exec();
}

} // namespace norvel
