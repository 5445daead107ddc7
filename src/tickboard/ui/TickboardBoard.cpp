#include "tickboard/ui/Tickboard.h"

#include "controls/MessageDialog.h"
#include "controls/Theme.h"
#include "foundation/text/Numbers.h"
#include "platform/Codec.h"
#include "platform/Files.h"
#include "platform/WriteFailure.h"
#include "tickboard/ui/TickboardParts.h"
#include "tickboard/ui/TickerAlarm.h"
#include "timetables/ui/alarm/MainAlert.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

// The ticker's board: its rows, the info line and the alarms of the rows.

namespace norvel {

using namespace tickboard;

// ---- The board

void TNorvel90C971B8Tickboard::LoadBoardFile(const QString& fileName) {
    std::optional<TBoardFile> file = ReadTickerFile(services_.Folders, fileName);
    if (!file) {
        TellDamagedBoardFile(fileName, 0);
        End(0);
        return;
    }
    // A damaged file shows the trains that can still be read, and the user is told.
    if (file->DamagedLines > 0)
        TellDamagedBoardFile(fileName, static_cast<int>(file->Departures.size()));
    boardFileName_ = fileName;
    boardFile_ = std::move(file);
    serviceInfoText_.clear();
    serviceRecords_.clear();
    UpdateInfoLine();
    if (startupDone_)
        tmrJiko_.start(kFirstServiceInfoMs);
    lblRevision_->setText("時刻表 " + boardFile_->Revision);
    const bool named = !boardFile_->Station.isEmpty() && !boardFile_->Line.isEmpty();
    setWindowTitle(named ? boardFile_->Station + "・" + boardFile_->Line + " " + boardFile_->Direction
                         : QString(kBoardCaption));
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

/// A board file that the system refuses to read is told with its cause. One that is there but damaged is kept for the
/// user under a name that says so, and told with the trains that it still gave; a missing one only ends the ticker.
void TNorvel90C971B8Tickboard::TellDamagedBoardFile(const QString& fileName, int shownTrains) const {
    const QString path = services_.Folders.InUserData(fileName);
    if (!QFile::exists(path))
        return;
    if (const int error = ReadError(path); error != 0) {
        ShowMessageDlg(QString("電光掲示板の時刻表（%1）を読み込めませんでした。\r\n\r\n%2\r\n%3")
                           .arg(fileName, QDir::toNativeSeparators(path), ReadFailureCause(error)),
                       TMsgType::Warning);
        return;
    }
    const QFileInfo info(path);
    const QString kept = info.absolutePath() + '/' + info.completeBaseName() + "-damaged-" +
                         services_.Clock.Now().toString("yyyyMMdd-HHmmss") + '.' + info.suffix();
    QString text = shownTrains > 0
                       ? QString("電光掲示板の時刻表（%1）が壊れていました。読み出せた %2 本の列車を表示します。")
                             .arg(fileName)
                             .arg(shownTrains)
                       : QString("電光掲示板の時刻表（%1）が壊れていたため、表示できませんでした。").arg(fileName);
    // The damaged file stays in its place in any case; a copy that the system refuses is told with its file and cause.
    const std::optional<QByteArray> bytes = ReadFileBytes(path);
    const TWriteResult copied = bytes ? WriteFileBytes(kept, *bytes) : TWriteFailure{path, EIO};
    if (copied)
        text += "\r\n壊れたファイルは次の場所にあります。\r\n" + QDir::toNativeSeparators(kept);
    else
        text = copied.Told(text + "\r\n壊れたファイルを残せなかったため、そのままにしてあります。");
    ShowMessageDlg(text, TMsgType::Warning);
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
    BringUp();
    // A picture or video that cannot be shown leaves the pop-up with the texts alone.
    AlertForm().ShowAlert({windowTitle(), train}, {0, due->second.ImagePath, due->second.SoundPath});
}

bool TNorvel90C971B8Tickboard::ConfirmAlarmLoss() {
    return !alarms_.AnySet() ||
           ShowMessageDlg(kAlarmLossQuestion, TMsgType::Confirmation, kMbOK | kMbCancel) != TModalResult::Cancel;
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

} // namespace norvel
