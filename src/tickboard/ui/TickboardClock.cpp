#include "tickboard/ui/Tickboard.h"

#include "controls/MessageDialog.h"
#include "results/timetable/DayKinds.h"
#include "server/net/ServerErrors.h"
#include "server/requests/CalendarRequest.h"
#include "tickboard/BoardStations.h"
#include "tickboard/ui/TickboardParts.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

// The ticker's start-up, its minute clock, its requests and how it shows their failures.

namespace norvel {

using namespace tickboard;

// ---- Start-up and clock

void TNorvel90C971B8Tickboard::Start() {
    FormCreateSub();
    if (!ending_)
        show();
}

bool TNorvel90C971B8Tickboard::FormCreateSub() {
    // A board message or a tick that comes while the server is asked waits for this start-up.
    if (startingUp_)
        return false;
    startingUp_ = true;
    const auto done = qScopeGuard([this] { startingUp_ = false; });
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
    // The server answers again after a failed start, so the day and the service information follow as usual.
    if (errorState_ == TErrorState::Communication)
        errorState_ = TErrorState::None;
    startupDone_ = true;
    resyncCounter_ = 0;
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
    if (startingUp_)
        return;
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
            UpdateCalendar(services_.Server.Session(), serviceDate_);
            // The route finder may have replaced the files since they were read.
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

void TNorvel90C971B8Tickboard::ErrorControl(const QString& message) {
    btnBookmark_->setEnabled(false);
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

} // namespace norvel
