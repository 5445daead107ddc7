#include "tickboard/ui/Tickboard.h"

#include "controls/MessageDialog.h"
#include "controls/Theme.h"
#include "foundation/settings/SettingsFile.h"
#include "foundation/settings/WindowPlacement.h"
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
#include "tickboard/ui/TickboardParts.h"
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

using namespace tickboard;

namespace {

constexpr char kCloseQuestion[] = "アラームが設定してあります。\r\n終了するとアラームの設定もすべて解除されます。";
constexpr int kDesignWidth = 311;
constexpr int kDesignHeight = 291;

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
    : QWidget(parent), services_(services), start_(start), alarmForm_(nullptr), alertForm_(nullptr) {
    setObjectName("Norvel90C971B8Tickboard");
    setWindowTitle(kBoardCaption);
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
    // No tab stop, but a click gives the board the keys, with which the user then moves from train to train.
    lbxPlate_->setFocusPolicy(Qt::ClickFocus);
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
    connect(lbxPlate_, &QListWidget::currentRowChanged, this, [this] {
        if (lbxPlate_->hasFocus())
            PlateClick();
    });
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
    const QRect bounds = KeepInWorkArea(QRect(left, top, width, height), work);
    setGeometry(bounds);
    // What is saved starts as what was applied, so a window that is never moved keeps its place.
    savedGeometry_ = bounds;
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

TWriteResult TNorvel90C971B8Tickboard::SaveGeometry() {
    const QString state = isMinimized() ? "1" : isMaximized() ? "2" : "0";
    return WriteSettings(services_.Folders, {{"TickboardLeft", QString::number(savedGeometry_.left())},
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
    TellSaveAtClose(SaveGeometry(), TClosing::ByUser, services_.Folders, kTickboardProgram.FileName);
    End(0);
}

void TNorvel90C971B8Tickboard::EndSession() {
    if (ending_)
        return;
    TellSaveAtClose(SaveGeometry(), TClosing::BySessionEnd, services_.Folders, kTickboardProgram.FileName);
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
            BringUp();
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

void TNorvel90C971B8Tickboard::BringUp() {
    if (!startupFinished_)
        return;
    showNormal();
    raise();
    activateWindow();
}

void TNorvel90C971B8Tickboard::WMShowBoard(quint32 wParam) {
    BringUp();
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
    if (!serviceDate_.isEmpty())
        LoadBoardFile(BoardFileOfDigit(message.FileDigit));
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

// ---- Other windows

void TNorvel90C971B8Tickboard::BookmarkBitBtnClick() {
    if (services_.Stations.DatabaseLoadState() == TLoadState::Running)
        services_.Stations.WaitForLoaders();
    if (!bookmarkForm_)
        bookmarkForm_ = new TBookmarkForm(services_.Stations, this);
    if (!bookmarkForm_->PrepareForCurrentBoard(board_))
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
    TellWriteFailure(HandBackToRouteFinder(services_.Folders, {BoardStationCode(), {}, {}}), kHandBackFailed);
}

void TNorvel90C971B8Tickboard::PlateDblClick() {
    const TBoardRow* row = SelectedRow();
    if (!row)
        return;
    TellWriteFailure(HandBackToRouteFinder(services_.Folders, {BoardStationCode(), {}, LaunchTime(TrainTime(*row))}),
                     kHandBackFailed);
}

void TNorvel90C971B8Tickboard::mniFromClick() {
    const TBoardRow* row = SelectedRow();
    TfrmTimeTickStationSelectForm form(services_.Folders, services_.Stations, services_.Clock, this);
    form.PrepareForRow(BoardStationCode(), row ? LaunchTime(TrainTime(*row)) : QString(), serviceDate_);
    form.exec();
}

} // namespace norvel
