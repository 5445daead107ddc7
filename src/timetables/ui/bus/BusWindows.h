#pragma once

#include "foundation/calendar/Calendar.h"
#include "timetables/ui/bus/BusPickers.h"

#include <QWidget>

namespace norvel {

/// The window "時刻表" of a bus timetable that the bus search window has asked for.
class TBusResultForm : public QWidget {
    Q_OBJECT

public:
    explicit TBusResultForm(const TTimetableServices& services);

    TBusTimetableView& View() const { return *view_; }
    /// Whether the user has closed the window since `ClearClosedByUser`.
    bool ClosedByUser() const { return closedByUser_; }
    void ClearClosedByUser() { closedByUser_ = false; }

    /// Whether a request that runs now is one that fills this window; closing cancels it.
    std::function<bool()> FillingNow;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TTimetableServices services_;
    TBusTimetableView* view_;
    bool closedByUser_ = false;
};

/// The window "バス時刻表検索": the buses that leave near a station of a route.
class TBusSearchForm : public QWidget {
    Q_OBJECT

public:
    TBusSearchForm(const TTimetableServices& services, const TCalendar& calendar);
    ~TBusSearchForm() override;

    /// Takes the comma text of the route's side bar: station code, name, date ("yyyy/MM/dd"), hour and one more
    /// field. Does nothing for any other number of fields.
    bool OpenForStation(const QString& busKey);

    TBusPickers& Pickers() const { return *pickers_; }
    /// Null until the first timetable was asked for.
    TBusResultForm* ResultForm() const { return result_.get(); }
    /// The day kind of the link, which the timetable is first shown for.
    TDayKind LinkDay() const { return day_; }
    void CloseResult();

signals:
    /// After every timetable request, which may have brought a system notice.
    void FetchEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowTimetable(const QObject* button, const TBusTimetableView::TPrepare& prepare);

    TTimetableServices services_;
    const TCalendar& calendar_;
    TBusPickers* pickers_;
    std::unique_ptr<TBusResultForm> result_;
    TDayKind day_ = TDayKind::Weekday;
};

} // namespace norvel
