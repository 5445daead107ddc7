#include "linestatus/ui/StatusMonitor.h"

#include "foundation/startup/Companions.h"
#include "server/net/ServerErrors.h"
#include "server/pac/AutoProxy.h"

#include <QFile>

namespace norvel {
namespace {

using TPage = TNorvel90C971B8Linestatus::TPage;

constexpr std::chrono::seconds kFirstPollDelay{1};

/// The user's own proxy serves until the desktop's settings name a better way.
TSettings WithManualProxy(TSettings settings) {
    settings.IEOption = false;
    return settings;
}

} // namespace

TStatusMonitor::TStatusMonitor(const TFolders& folders, const TOpener& opener, TSendTiming timing, TTrayCheck hasTray)
    : TStatusMonitor(folders, ReadSettings(folders), opener, timing, std::move(hasTray)) {}

TStatusMonitor::TStatusMonitor(const TFolders& folders, TSettings settings, const TOpener& opener, TSendTiming timing,
                               TTrayCheck hasTray)
    : hasTray_(std::move(hasTray)), mustFindProxy_(settings.IEOption),
      session_(folders, WithManualProxy(settings), TEndpoints::Load(folders), timing),
      texts_(TStatusTexts::Load(folders)), window_(session_, opener) {
    connect(&tray_, &TStatusTray::ShowRequested, this, [this] { window_.Open(); });
    connect(&tray_, &TStatusTray::InfoRequested, this, [this] { window_.Open(TPage::Status); });
    connect(&tray_, &TStatusTray::OptionsRequested, this, [this] { window_.Open(TPage::Settings); });
    connect(&tray_, &TStatusTray::ExitRequested, this, [this] { End(); });
    connect(&window_, &TNorvel90C971B8Linestatus::HideRequested, this, &TStatusMonitor::HideToTray);
    // Where no tray could hold the program, nothing but its window is left to end it by.
    connect(&window_, &TNorvel90C971B8Linestatus::CloseRequested, this,
            [this] { window_.Settings().CloseHides() && hasTray_() ? HideToTray() : End(); });
    connect(&window_.Settings(), &TStatusSettingsPage::AreasChanged, this, [this] { settingsChanged_ = true; });
    connect(&window_.Settings(), &TStatusSettingsPage::IntervalChanged, this, [this] {
        settingsChanged_ = true;
        pollTimer_.start(window_.Settings().Interval());
    });
    connect(&pollTimer_, &QTimer::timeout, this, &TStatusMonitor::Poll);
    tray_.Icon().AddIcon();
    pollTimer_.start(kFirstPollDelay);
}

void TStatusMonitor::Poll() {
    if (polling_ || stop_.stop_requested())
        return;
    polling_ = true;
    do {
        pollAgain_ = false;
        pollTimer_.start(window_.Settings().Interval());
        try {
            RunPoll();
        } catch (const TCancelledError&) {
            break;
        } catch (const std::exception&) {
            tray_.IconChange(TTrayState::Error);
            pageIsCurrent_ = false;
        }
    } while (pollAgain_);
    polling_ = false;
}

void TStatusMonitor::RunPoll() {
    tray_.IconChange(TTrayState::Communicating);
    if (std::exchange(mustFindProxy_, false))
        ConnectToServer(session_, true, stop_.get_token());
    const TStatusAreas watched = window_.Settings().CheckedAreas();
    const TPollResult result = PollServiceStatus(session_, watched, stop_.get_token());
    if (result.Outcome == TPollOutcome::Reports) {
        ShowReports(result.Reports, watched);
    } else if (result.Outcome == TPollOutcome::OverAccess) {
        window_.ShowPageFile(WriteOverAccessPage(session_.Folders()));
        tray_.IconChange(TTrayState::OverAccess);
        pageIsCurrent_ = false;
    }
}

void TStatusMonitor::ShowReports(const TAccidentList& reports, const TStatusAreas& watched) {
    const TStatusPage page = BuildPage(reports, texts_, watched, seenTable_);
    window_.ShowPageFile(WriteStatusPage(session_.Folders(), page));
    currentTable_ = page.Entries;
    pageIsCurrent_ = true;
    hasNewReports_ = page.HasReports && page.NewCount > 0;
    tray_.IconChange(hasNewReports_    ? TTrayState::NewReports
                     : page.HasReports ? TTrayState::Reports
                                       : TTrayState::Quiet);
    if (hasNewReports_ && window_.Settings().BalloonsOn() && !window_.isVisible())
        tray_.Announce();
}

void TStatusMonitor::HideToTray() {
    // Without a tray the window manager keeps the window, so that it is not lost while the program runs on.
    if (hasTray_())
        window_.hide();
    else if (!window_.isMinimized())
        window_.showMinimized();
    if (!settingsChanged_ && !pageIsCurrent_)
        return;
    seenTable_ = currentTable_;
    if (std::exchange(hasNewReports_, false))
        tray_.IconChange(TTrayState::Reports);
    if (std::exchange(settingsChanged_, false)) {
        pollAgain_ = true; // a poll that is running now has the old settings
        pollTimer_.start(0);
    }
}

void TStatusMonitor::HandleMessage(const TProgramMessage& message) {
    if (message.Number == WM_NORVEL_CLOSELINESTATUS)
        End();
    else if (message.Number == WM_NORVEL_SHOWLINESTATUS)
        window_.Open();
}

void TStatusMonitor::End(TClosing closing) {
    if (!stop_.request_stop())
        return;
    pollTimer_.stop();
    tray_.Icon().DeleteIcon();
    TellSaveAtClose(window_.SaveSettings(), closing, session_.Folders(), kLinestatusProgram.FileName);
    window_.hide();
    QFile::remove(session_.Folders().InUserData(kStatusPageFile));
    emit Ended();
}

} // namespace norvel
