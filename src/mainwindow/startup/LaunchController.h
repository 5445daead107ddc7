#pragma once

#include "foundation/startup/CommandLine.h"
#include "maps/launch/LaunchFile.h"

#include <QObject>

namespace norvel {

class TNorvel90C971B8Main;
struct TMainContext;
struct TRouteQuery;

/// Carries out launch files and "Param=" texts in the window: imports their landmarks, fills the inputs of the page
/// that they name through the page's own interface, and runs its search when they ask for it.
class TLaunchController : public QObject {
    Q_OBJECT

public:
    TLaunchController(TMainContext& context, TNorvel90C971B8Main& window);

    /// The answers of the local data that the reader needs.
    TLaunchLookups Lookups() const;

    /// The window is ready, idle and free of dialogs. A file that asks to end the program is not for this.
    void Apply(const TStartRequest& request);

    /// The request currently applied; empty between launches.
    const TStartRequest& Current() const { return current_; }

private:
    TLaunch Read(const TStartRequest& request);
    /// Fills the transfer page; false when a value ended the launch.
    bool FillRoute(const TLaunch& launch, int function, TRouteQuery& query) const;
    void FillTimetable(const TLaunch& launch);

    TMainContext& context_;
    TNorvel90C971B8Main& window_;
    TStartRequest current_;
    int pending_ = 0; ///< 2 when the search is to run now
};

} // namespace norvel
