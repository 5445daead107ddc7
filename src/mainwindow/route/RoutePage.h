#pragma once

#include "mainwindow/SearchPage.h"
#include "mainwindow/route/search/FollowUpController.h"
#include "mainwindow/route/search/RouteSearchController.h"
#include "mainwindow/route/search/RouteSession.h"
#include "results/ui/ResultServices.h"

#include <QPointer>

namespace norvel {

class TImageBtn;
class TResultPane;
class TRouteInputPanel;
class TRouteResultPage;
class TShell;

/// The transfer page: it joins the inputs, the searches and the result sheet, and is their face to other features.
class TRoutePage : public TSearchPage, private TResultHost {
    Q_OBJECT

public:
    TRoutePage(TMainContext& context, TShell& shell);

    /// The inputs and conditions as they stand. To change some of them, edit this value and apply it; a place needs
    /// only its code or its name.
    TRouteQuery Query() const;
    void ApplyQuery(const TRouteQuery& query);

    /// What the search button does: asks to go online, checks the inputs, searches, and tells the user what fails.
    /// `launchParams` go into the request last. Refused when it never came to a request.
    TRunResult Search(const THashString& launchParams = {});

    /// Brings up the page and shows the result of a recorded request table, from the reply copy that `options` names
    /// or else from the server. The inputs (ApplyQuery, beforehand) and any message are the caller's.
    TRunResult Replay(const THashString& params, const TSearchOptions& options);

    /// The shown result. A run that has it as its owner can be cancelled with the search button.
    TRouteSession& Session() { return session_; }
    TFollowUpController& FollowUps() { return followUps_; }

    /// Offers a command that is available while a result is shown.
    void OfferResultCommand(TCommand command, std::function<void()> run);

    TRouteInputPanel& Inputs() const { return *inputs_; }
    TRouteResultPage& Result() const { return *result_; }
    TResultPane& Pane() const;
    TImageBtn& AlarmButton() const;

    QWidget* InputPanel() override;
    QWidget* ResultPanel() override;
    void InitDateTimeInputs(const QDateTime& now) override;
    void StartupFinished() override;
    void Activate() override;
    void FocusFirstInput() override;
    void FocusZone(TFocusZone zone) override;
    bool HandleKey(const QKeyEvent& event) override;
    void TakeStation(const QString& code, TStationSlot slot) override;
    TSettingValues ViewSettings() const override;

private:
    QDate PickerDate() const override;
    bool AddAvoidedLines(const QStringList& lineCodes) override;

    void OfferCommands();
    void ConnectParts();
    std::optional<TRouteQuery> CheckInputs();
    void SearchButtonClicked();
    void SearchFromNowPlus(int minutes);
    void SearchWithPreset(const QString& transportPreset);
    void SearchDetour();
    void NeighbourSearchEnded(const TRunResult& result);
    void BusyChanged(bool busy);
    void SettingsChanged(const TSettings& now, const TSettings& before);

    TMainContext& context_;
    TShell& shell_;
    TRouteSession session_;
    TRouteSearchController searches_;
    TFollowUpController followUps_;
    TRouteInputPanel* inputs_;
    TRouteResultPage* result_;
    QPointer<QWidget> focusBeforeRun_;
    int resultListHeight_;
    bool redisplayDue_ = false;
};

} // namespace norvel
