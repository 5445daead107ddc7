#pragma once

#include "controls/MessageDialog.h"
#include "linestatus/StatusPoll.h"
#include "linestatus/ui/StatusTray.h"
#include "linestatus/ui/Unkou.h"
#include "platform/ProgramMessages.h"

#include <functional>

namespace norvel {

/// The running service-status program: it polls the server, keeps the window and the tray icon up to date, and knows
/// which reports the user has seen.
class TStatusMonitor : public QObject {
    Q_OBJECT
public:
    /// Whether the desktop has a tray now that can hold the program while its window is hidden.
    using TTrayCheck = std::function<bool()>;

    /// Starts hidden in the tray; the first poll follows a second later.
    TStatusMonitor(const TFolders& folders, const TOpener& opener, TSendTiming timing = {},
                   TTrayCheck hasTray = &TTaskTrayIcon::IsAreaAvailable);

    TNorvel90C971B8Linestatus& Window() { return window_; }
    TStatusTray& Tray() { return tray_; }

    /// Asks the server now and starts a fresh interval. The windows stay alive meanwhile.
    void Poll();
    void HandleMessage(const TProgramMessage& message);
    /// Cancels a running poll, saves the settings and emits Ended; a failed save is told first.
    void End(TClosing closing = TClosing::ByUser);
    /// The same at the end of the desktop session, when no message can be answered.
    void EndSession() { End(TClosing::BySessionEnd); }

signals:
    void Ended();

private:
    TStatusMonitor(const TFolders& folders, TSettings settings, const TOpener& opener, TSendTiming timing,
                   TTrayCheck hasTray);
    void RunPoll();
    void ShowReports(const TAccidentList& reports, const TStatusAreas& watched);
    void HideToTray();

    TTrayCheck hasTray_;
    bool mustFindProxy_;
    TServerSession session_;
    TStatusTexts texts_;
    TNorvel90C971B8Linestatus window_;
    TStatusTray tray_;
    QTimer pollTimer_;
    std::stop_source stop_;

    TEntryTable currentTable_; ///< the entries of the page built last
    TEntryTable seenTable_;
    bool hasNewReports_ = false;
    bool pageIsCurrent_ = false; ///< neither an error nor the over-access page has come since
    bool settingsChanged_ = false;
    bool polling_ = false;
    bool pollAgain_ = false;
};

} // namespace norvel
