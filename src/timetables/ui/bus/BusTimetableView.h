#pragma once

#include "timetables/bus/BusRequests.h"
#include "timetables/ui/TimetableServices.h"

#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTabBar;

namespace norvel {

class TDayRadios;
class TTimetableBrowser;
struct TTimetableSource;

/// The two places that show bus timetables: the main window's bus page and the bus windows. Each has files and a
/// shown timetable of its own.
enum class TBusPlace { MainPage, Window };

/// A bus timetable with its heading, directions and day kinds, and the requests that show another of them.
class TBusTimetableView : public QWidget {
    Q_OBJECT

public:
    TBusTimetableView(const TTimetableServices& services, TBusPlace place, QWidget* parent = nullptr);
    ~TBusTimetableView() override;

    /// Gives the timetable to ask for, from inside the run, or nothing when it has told the user why not.
    using TPrepare = std::function<std::optional<TBusTimetableSession>(TRun&)>;

    /// Asks for the first direction of a new timetable on `day`. It becomes the shown one when it is answered, also
    /// with "no service"; after any other end the shown one stays with its controls. Shows any failure.
    TRunResult Search(const QObject* owner, const TPrepare& prepare, TDayKind day,
                      const std::optional<TReplayFiles>& replay = {}, int direction = 0);

    /// Null before the first timetable.
    const TBusTimetableSession* Shown() const { return shown_ ? &*shown_ : nullptr; }
    /// Before the first timetable the day radios name `day`, the day that a search would ask for.
    void SetDayOfEmptyPage(TDayKind day);
    bool HasDepartures() const { return shown_ && !noService_; }
    /// Whether the shown timetable can be printed and saved. On the main page a request that ended without a
    /// timetable withdraws that until the next one is answered; a bus window keeps it.
    bool CanOutput() const { return HasDepartures() && !outputsWithdrawn_; }
    TDayKind ShownDay() const { return DayOfBusWeek(week_); }
    int ShownDirection() const { return direction_; }
    /// The files of the shown timetable.
    TTimetableSource PrintSource() const;

    void Print();
    void SaveHtml();
    void FocusBrowserDocument();
    /// Whether a request of this view runs now.
    bool IsRunning() const;
    /// Forgets the shown timetable, as when its window closes.
    void Clear();

    QPushButton& PrintButton() const { return *print_; }
    QWidget& HeaderBar() const { return *header_; }
    /// Puts a button at the right end of the heading.
    void AddHeaderButton(QWidget* button);

signals:
    /// What is shown, or whether it can be changed, has changed.
    void Changed();
    /// A request of this view has ended; `fresh` when it asked for a new timetable.
    void SearchEnded(bool fresh, const norvel::TRunResult& result);

private:
    struct TFiles {
        QString Heading;
        QString Items;
        QString Page;
        QString Legend;
        QString NoService;
    };

    TRunResult Fetch(const QObject* owner, const TPrepare& prepare, int direction, const QString& week,
                     const std::optional<TReplayFiles>& replay);
    void WriteFiles(const TTrainDoc& reply, const TBusTimetableSession& timetable, int direction,
                    const QString& week) const;
    void ChangeDay(TDayKind day);
    void ChangeDirection(int direction);
    void FillDirections();
    void Draw();
    void UpdateEnabled();

    TTimetableServices services_;
    TBusPlace place_;
    TFiles files_;
    std::optional<TBusTimetableSession> shown_;
    std::unique_ptr<TTrainDoc> reply_;
    QString week_ = "1";
    int direction_ = 0;
    bool noService_ = false;
    bool outputsWithdrawn_ = false;

    QWidget* header_;
    QHBoxLayout* top_;
    QPushButton* print_;
    QLabel* heading_;
    QComboBox* directions_;
    TDayRadios* days_;
    QTabBar* tabs_;
    TTimetableBrowser* browser_;
};

/// The direction whose name is the longest, in bytes, gives the direction list its width.
int DirectionListWidth(const QStringList& names);

} // namespace norvel
