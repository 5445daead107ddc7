#pragma once

#include "foundation/calendar/Calendar.h"
#include "platform/Clock.h"
#include "platform/ProgramMessages.h"
#include "stations/StationData.h"
#include "tickboard/Board.h"
#include "tickboard/RowAlarms.h"
#include "tickboard/TickerClock.h"
#include "tickboard/TickerRequests.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QMenu;

namespace norvel {

class TMedia;
class TNorvelMainAlert;
class TTickerAlarmForm;
class TBookmarkForm;
class TServiceInfoForm;

/// What the ticker's windows work with. All of it must outlive the window.
struct TTickerServices {
    TFolders Folders;
    TStationData& Stations;
    TTickerServer& Server;
    TMedia& Media;
    const TClock& Clock; ///< the computer's, for when the server cannot be reached
};

/// The departure-board ticker: the next trains of one station, line and direction, the countdown to the next one,
/// the line's service information, alarms before chosen trains, and the hand-back of a search to the route finder.
class TNorvel90C971B8Tickboard : public QWidget {
    Q_OBJECT

public:
    TNorvel90C971B8Tickboard(const TTickerServices& services, const TTickerStart& start, QWidget* parent = nullptr);
    ~TNorvel90C971B8Tickboard() override;

    /// The start-up exchange, then the window, which a background start that cannot reach the server never shows.
    void Start();
    /// The start-up exchange with the server and the first board. True when the board could be shown.
    bool FormCreateSub();
    /// The minute tick of the clock; every 15th asks the server for the time.
    void EditTimerTimer();
    /// Once a second: a board request that waits for an answer, and the info line.
    void ListTimerTimer();
    /// The service information of the shown line.
    void JikoTimerTimer();
    void HandleMessage(const TProgramMessage& message);
    /// The end of the desktop session: saves as a close does, without asking, and ends.
    void EndSession();

    const TTickerClock& Clock() const { return clock_; }
    const TBoardKey& Board() const { return board_; }
    const QString& ServiceDate() const { return serviceDate_; }
    const TAlarmBook& Alarms() const { return alarms_; }
    const std::vector<TBoardRow>& Rows() const { return rows_; }
    /// What the info line shows.
    QString InfoText() const;

signals:
    /// The process is to end with this code.
    void Ended(int exitCode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    enum class TErrorState { None, Communication, OverAccess };

    void BuildControls();
    void ApplyGeometry();
    TWriteResult SaveGeometry();
    void End(int exitCode);
    /// Brings the window up, once the start has shown it.
    void BringUp();
    void CancelRequests();

    bool RequestTimetable();
    bool ReloadBoard();
    void LoadBoardFile(const QString& fileName);
    void TellDamagedBoardFile(const QString& fileName, int shownTrains) const;
    void ListUpData();
    void BoardUpdate();
    void ShowInfo(const QString& text, bool serviceInformation);
    void UpdateInfoLine();
    void CheckAlarms(const QString& now);
    bool ConfirmAlarmLoss();
    void ErrorControl(const QString& message);
    void EnableInputs(bool enabled);
    void SetRadioButton();
    void ChangeDay(const QString& dayType);
    void ApplyBoardMessage(const TBoardMessage& message);
    void WMShowBoard(quint32 wParam);
    void AskAboutParkedBoard();
    void ResyncFailed(const TServerDateTime& time);

    void PlateClick();
    void PlateContextMenu(const QPoint& position);
    void SetBitBtnClick();
    void CancelBitBtnClick();
    void BookmarkBitBtnClick();
    void ExtendButtonClick();
    void InformationClick();
    void NorvelButtonClick();
    void PlateDblClick();
    void mniFromClick();

    TTickerAlarmForm& AlarmForm();
    TNorvelMainAlert& AlertForm();
    bool AlarmFormsShow() const;

    /// The row of the selected train; null for none, and for the message row that stands in for trains.
    const TBoardRow* SelectedRow() const;
    QString TrainTime(const TBoardRow& row) const;
    QString BoardStationCode() const;
    bool InfoTextFits(const QString& text) const;

    TTickerServices services_;
    TTickerStart start_;
    TCalendar calendar_;

    // The board and what the info line shows
    TBoardKey board_;
    QString boardFileName_;
    bool boardFromCommandLine_ = false;
    std::optional<TBoardFile> boardFile_;
    std::vector<TBoardRow> rows_;
    int rowTextWidth_ = 0;
    bool plateActive_ = true; ///< false while an error or the message row stands on the board
    TAlarmBook alarms_;
    QString checkedDay_;
    QString serviceInfoText_;
    std::vector<JikoRecord> serviceRecords_;
    QString shownInfoText_;
    QString countdownText_;
    bool showingServiceInfo_ = false;
    bool marqueeRunning_ = false;

    // Clock and server
    TTickerClock clock_;
    QString serviceDate_;
    QString lastCalendarDate_;
    int resyncCounter_ = 0;
    QDateTime lastTick_;
    TErrorState errorState_ = TErrorState::None;
    bool startupDone_ = false;
    bool startingUp_ = false;
    bool startupFinished_ = false;
    bool ending_ = false;
    std::optional<std::stop_source> timetableRequest_;
    std::optional<std::stop_source> timeRequest_;
    std::optional<std::stop_source> serviceInfoRequest_;

    // A board that the route finder sent while alarms were set
    std::optional<TBoardMessage> parkedBoard_;
    bool askingAboutParkedBoard_ = false;

    // Geometry
    QRect savedGeometry_;
    int restoreHeight_ = 0;
    bool collapsed_ = false;

    QWidget* pnlInfo_;
    QLabel* lblInformation_;
    QPushButton* btnExtend_;
    QWidget* pnlHeader_;
    QRadioButton* rbtWeekday_;
    QRadioButton* rbtSaturday_;
    QRadioButton* rbtHoliday_;
    QPushButton* btnNorvel_;
    QWidget* pnlButtons_;
    QPushButton* btnBookmark_;
    QPushButton* btnSet_;
    QPushButton* btnCancel_;
    QListWidget* lbxPlate_;
    QWidget* pnlFooter_;
    QLabel* lblRevision_;
    QMenu* pumSetStation_;
    QTimer tmrEdit_;
    QTimer tmrList_;
    QTimer tmrJiko_;

    TTickerAlarmForm* alarmForm_;
    TNorvelMainAlert* alertForm_;
    QPointer<TBookmarkForm> bookmarkForm_;
    QPointer<TServiceInfoForm> serviceInfoForm_;
};

} // namespace norvel
