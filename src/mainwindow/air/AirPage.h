#pragma once

#include "foundation/tables/PlaceTables.h"
#include "mainwindow/SearchPage.h"
#include "server/feeds/RssReader.h"
#include "server/run/RequestRunner.h"
#include "stations/queries/HistoryWriter.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace norvel {

class THtmlView;
class TImageBtn;
class TSearchButton;
struct TMainContext;

/// An air search: the two airports' rows of the airport list, the date and the hour.
struct TAirSearch {
    QString FromName;
    QString ToName;
    QDate Date;
    int Hour = 6;

    bool operator==(const TAirSearch&) const = default;
};

/// The page "飛行機": the flights of a day between two airports.
class TAirPage : public TSearchPage {
    Q_OBJECT

public:
    TAirPage(TMainContext& context, TShell& shell);
    ~TAirPage() override;

    QWidget* InputPanel() override;
    QWidget* ResultPanel() override;
    void InitDateTimeInputs(const QDateTime& now) override;
    void StartupFinished() override;
    void FocusFirstInput() override;
    void FocusZone(TFocusZone zone) override;

    /// What the search button does; shows any failure.
    TRunResult Search();
    /// Shows a stored search from its reply copy, also while offline; a failure is left to the caller.
    TRunResult Replay(const TAirSearch& search, const THashString& params, const TReplayFiles& files);
    /// Puts a stored search into the inputs and asks the server again; shows any failure.
    TRunResult SearchAgain(const TAirSearch& search);

    /// Whether a timetable is shown, and what it was asked with.
    bool HasTimetable() const { return shown_.has_value(); }
    const std::optional<TAirSearch>& Shown() const { return shown_; }

    QComboBox& FromList() const { return *from_; }
    QComboBox& ToList() const { return *to_; }
    QDateEdit& DatePicker() const { return *date_; }
    QComboBox& HourList() const { return *hour_; }
    TSearchButton& SearchButton() const { return *search_; }
    THtmlView& Browser() const { return *browser_; }

signals:
    /// The user wants a route search to start (`departure`) or end at an airport at this time.
    void RouteSearchAsked(const QString& stationCode, QTime time, bool departure);

private:
    void BuildInputs();
    void BuildResult();
    void OfferCommands();
    void LoadAirportCombos();
    void InputChanged();
    void SwapAirports();
    void StepDay(int days);
    /// Puts a search into the inputs and runs it; a failure puts back the inputs of the shown timetable.
    TRunResult RunFromInputs(const TAirSearch& search);
    void ShowInputs(const TAirSearch& search);
    TRunResult Run(const TAirSearch& search, const THashString& params, const std::optional<TReplayFiles>& replay);
    void Display();
    void FollowLink(const QString& address);
    void ChooseAirport(bool weather);
    void ShowAirportLinks();
    void UpdateEnabled();
    std::optional<TAirSearch> CurrentInputs() const;
    QString PagePath() const;

    TMainContext& context_;
    TShell& shell_;
    std::vector<TAirportRow> airports_;
    std::optional<TAirSearch> shown_;
    std::vector<TChoice> shownAirports_; ///< departure airports in order, then arrival airports
    TNT_RSSReader links_;
    bool canSearch_ = true;

    QWidget* inputs_;
    QComboBox* from_;
    QComboBox* to_;
    QDateEdit* date_;
    QComboBox* hour_;
    TSearchButton* search_;
    QPushButton* linksButton_;
    QWidget* result_;
    QLabel* fromTo_;
    QLabel* day_;
    QLabel* validity_;
    QPushButton* previous_;
    QPushButton* next_;
    THtmlView* browser_;
};

} // namespace norvel
