#pragma once

#include "mainwindow/SearchPage.h"
#include "timetables/ui/bus/BusTimetableView.h"

namespace norvel {

class TBusPickers;
class TDatabase;
struct TBusRestore;
struct TMainContext;

/// A bus search as the search history keeps it.
struct TStoredBusSearch {
    TBusTimetableSession Timetable;
    TDayKind Day = TDayKind::Weekday;
    int Direction = 0;
};

/// The timetable that a recorded bus search asked for, with the day and direction it showed.
TStoredBusSearch StoredBusSearch(const TBusRestore& restore, const TDatabase& database);

/// The page "バス": a bus company, the way to its stop, and the stop's timetable.
class TBusPage : public TSearchPage {
    Q_OBJECT

public:
    TBusPage(TMainContext& context, TShell& shell);

    QWidget* InputPanel() override;
    QWidget* ResultPanel() override;
    void InitDateTimeInputs(const QDateTime& now) override;
    void WindowShown() override;
    void StartupFinished() override;
    void FocusFirstInput() override;
    void FocusZone(TFocusZone zone) override;

    /// Shows a stored search again: from the server, or from its reply copies, also while offline.
    TRunResult SearchAgain(const TStoredBusSearch& search);
    TRunResult Replay(const TStoredBusSearch& search, const TReplayFiles& files);

    TBusPickers& Pickers() const { return *pickers_; }
    TBusTimetableView& View() const { return *view_; }

signals:
    /// Another company was chosen: the bus windows show something else now.
    void CompanyChanged();

private:
    void OfferCommands();
    void ShowTimetable(const QObject* button, const TBusTimetableView::TPrepare& prepare);
    TRunResult Restore(const TStoredBusSearch& search, const std::optional<TReplayFiles>& replay);

    TMainContext& context_;
    TShell& shell_;
    TBusPickers* pickers_;
    QWidget* result_;
    TBusTimetableView* view_;
};

} // namespace norvel
