#pragma once

#include "server/history/HistoryRestore.h"
#include "server/history/HistoryStore.h"
#include "server/run/RequestRunner.h"

#include <memory>

namespace norvel {

class TNorvel90C971B8Main;
class TSearchPage;
class TfrmOfflinePallet;
struct TMainContext;

/// The search history in the route finder: it records the searches of every page, gives the pages their back and
/// forward commands, opens the history window, and puts a recorded search back into its page.
class THistoryLinks : public QObject {
    Q_OBJECT

public:
    THistoryLinks(TMainContext& context, TNorvel90C971B8Main& window);
    ~THistoryLinks() override;

    THistoryStore& Store() { return store_; }
    /// Null until the user first opens it.
    TfrmOfflinePallet* HistoryWindow() const { return historyWindow_.get(); }

    /// Whether a page can show recorded searches of the kind.
    bool CanShow(THistoryKind kind) const;
    /// Puts the restored search into its page and shows it: from the reply copies when they are given, else from the
    /// server. A failure from the server is shown to the user; one from the copies is left to the caller.
    TRunResult Show(const THistoryRestore& restore, const std::optional<TReplayFiles>& files);

    /// Steps back or forward on the navigator of the active page and shows what it finds.
    bool Step(TStepDirection direction);

private:
    void OfferNavigation(TSearchPage& page, THistoryKind kind);
    void ShowHistoryWindow();
    TRunResult ShowRoute(const TRouteRestore& restore, const std::optional<TReplayFiles>& files);
    TRunResult ShowTimetable(const TTimetableRestore& restore, const std::optional<TReplayFiles>& files);
    int TodayKind() const;

    TMainContext& context_;
    TNorvel90C971B8Main& window_;
    THistoryStore store_;
    std::unique_ptr<TfrmOfflinePallet> historyWindow_;
};

} // namespace norvel
