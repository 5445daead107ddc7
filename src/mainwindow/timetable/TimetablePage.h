#pragma once

#include "mainwindow/SearchPage.h"
#include "server/run/RequestRunner.h"
#include "stations/queries/Choice.h"
#include "timetables/station/StationTimetable.h"

namespace norvel {

class TSavedTimetableList;
class TTimetableInputPanel;
class TTimetableResultPanel;
struct TMainContext;
struct TUsedTimetable;

/// A station timetable as the search history keeps it.
struct TStoredTimetableSearch {
    TTimetableQuery Query;
    TDayKind Day = TDayKind::Weekday;

    /// What the inputs show when the shipped tables no longer know the timetable.
    TChoice Station = {};
    TChoice Line = {};
    QString DirectionName = {};
};

/// The page "時刻表": the departures of one line at one station.
class TTimetablePage : public TSearchPage {
    Q_OBJECT

public:
    TTimetablePage(TMainContext& context, TShell& shell);

    QWidget* InputPanel() override;
    QWidget* ResultPanel() override;
    void InitDateTimeInputs(const QDateTime& now) override;
    void StartupFinished() override;
    void WindowShown() override;
    void FocusFirstInput() override;
    void FocusZone(TFocusZone zone) override;
    bool HandleKey(const QKeyEvent& event) override;
    void TakeStation(const QString& code, TStationSlot slot) override;

    /// For the sheet "駅をえらぶ", which takes it over.
    QWidget* SavedTimetables() const;

    /// What the search button does: checks the inputs, searches for today's kind of day and shows any failure.
    /// `launchParams` are those of a launch file.
    TRunResult Search(const THashString& launchParams = {});

    /// Both open the page and put a stored search into its inputs. The first asks the server again and shows any
    /// failure; the second shows the reply copies, also while offline, and leaves a failure to its caller.
    TRunResult SearchAgain(const TStoredTimetableSearch& search);
    TRunResult Replay(const TStoredTimetableSearch& search, const TReplayFiles& files);

    /// Whether the output commands have something to work on, and the station that it belongs to.
    bool HasOutputs() const;
    const QString& ShownTimetableStation() const { return shownStation_; }

signals:
    /// The input has a station now, whose lines are listed.
    void StationEntered(const QString& code);

    /// The user wants a route search to start at this station and time.
    void DepartureChosen(const QString& stationCode, QTime time);

    /// Whether the saved timetables are being checked for revisions.
    void CheckingRevisions(bool running);

private:
    /// What one search asks for.
    struct TRequest {
        QString StationCode;
        TChoice Line;
        TTimetableQuery Query;
        TDayKind Day;
        TTimetableFetch Fetch = {};
    };

    void OfferCommands();
    void ConnectPanels();
    std::optional<QString> CheckInputs();
    TRunResult SearchDirection(const QString& direction, std::optional<TDayKind> day,
                               const THashString& launchParams = {});
    TRequest RestoreInputs(const TStoredTimetableSearch& search);
    TRunResult RunSearch(const TRequest& request);
    void TimetableShown(const TRequest& request);
    void OpenSavedTimetable(const TUsedTimetable& timetable);
    void ChangeDirection();
    void SwitchTimetableDayKind(TDayKind day);
    void SelectShownConditions();
    void SetConditionsUsable(bool usable);
    void UpdateEnabled();

    TMainContext& context_;
    TShell& shell_;
    TTimetableInputPanel* inputs_;
    TTimetableResultPanel* result_;
    TSavedTimetableList* saved_;
    QString lineStationCode_; ///< the one whose directions are listed
    QString shownStation_;
    QString weatherUrl_;
    bool conditionsUsable_ = false;
    bool stationHasLines_ = true;
};

} // namespace norvel
