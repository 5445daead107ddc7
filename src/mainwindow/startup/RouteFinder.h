#pragma once

#include "foundation/startup/CommandLine.h"
#include "mainwindow/MainContext.h"
#include "mainwindow/shell/Main.h"
#include "server/net/BackgroundJobs.h"

#include <memory>

namespace norvel {

class TBusAirLinks;
class THistoryLinks;
class TLaunchController;
class TLineMapLinks;
class TMapLinks;
class TOptions;
class TRouteOutputs;
class TStationPanel;
class TStartupForm;
class TTimetableLinks;
struct TProgramMessage;
struct TServerDateTime;

/// One run of the route finder, from the splash to the end: it owns the services and the window, and takes the
/// messages of other programs.
class TRouteFinder : public QObject {
    Q_OBJECT

public:
    /// Brings the user data folder up to date and makes the window, which stays hidden. The check of the user
    /// tables, the station loader and the server's time start first and run while the window is built; nothing
    /// reads a user table before that check has ended.
    TRouteFinder(const TFolders& folders, const TClock& clock, const TOpener& opener);
    ~TRouteFinder() override;

    /// Returns at once. The window appears when the local data is loaded, except after a background start.
    void Start(const TStartRequest& request);
    bool StartupDone() const { return startupDone_; }

    void HandleMessage(const TProgramMessage& message);

    TMainContext& Context() { return context_; }
    TNorvel90C971B8Main& Window() { return window_; }
    THistoryLinks& History() { return *historyLinks_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    /// A launch file or a "Param=" text is to be carried out now: the window is ready, idle and free of dialogs.
    void LaunchRequested(const norvel::TStartRequest& request);
    void Ended();

private:
    /// Starts the work that does not need the window, so that it runs while the window is being built.
    TMainContext& StartLoading();
    void ServerTimeSettled(const TServerDateTime& answer);
    /// Once the user tables have been checked and the date is settled.
    void StartLandmarkLoader();
    void RefreshCalendar();
    void FinishStartup(TLoadState state);
    void HandOver(const TStartRequest& request);
    void OfferHeldHandOver();
    void RunPendingLaunch();
    void CleanUpFiles();
    void SetSplashProgress(int percent);

    /// What the start found damaged in the user's files, told once the window is up. It comes first, since the
    /// settings are checked before they are read.
    /// Repairs that no note could keep, told with those that one keeps.
    QStringList unnotedRepairs_;
    /// The first shipped table that could not be copied into the user data folder, with its cause.
    TWriteResult shippedCopied_;
    TMainContext context_;
    TBackgroundJobs jobs_;
    TNorvel90C971B8Main window_;
    std::unique_ptr<TTimetableLinks> timetableLinks_;
    std::unique_ptr<TBusAirLinks> busAirLinks_;
    std::unique_ptr<THistoryLinks> historyLinks_;
    std::unique_ptr<TLaunchController> launches_;
    std::unique_ptr<TLineMapLinks> lineMapLinks_;
    std::unique_ptr<TMapLinks> mapLinks_;
    std::unique_ptr<TRouteOutputs> routeOutputs_;
    std::unique_ptr<TOptions> options_;
    TStationPanel* stationPanel_;
    std::unique_ptr<TStartupForm> splash_;
    std::optional<TStartRequest> pendingLaunch_;
    std::optional<TStartRequest> heldHandOver_; ///< one that a search or a dialog that stays made wait
    bool backgroundStart_ = false;
    bool serverTimeSettled_ = false;
    bool userTablesChecked_ = false;
    /// The first missing user table that the disk refused to create, with its cause.
    TWriteResult userTablesCreated_;
    bool landmarkLoaderStarted_ = false;
    bool startupDone_ = false;
    bool launching_ = false;
};

} // namespace norvel
