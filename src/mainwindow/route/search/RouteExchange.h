#pragma once

#include "server/run/RequestRunner.h"

// What the searches and the follow-up requests of the transfer page have in common.

namespace norvel {

struct TRoute;

/// The request values that lead from a search result to one of its routes as it is shown now.
struct TFollowUp {
    QString FM = {}; ///< which neighbouring train; "0" for none
    QString FT = {}; ///< the previous/next-train key of the route that it started from
    QString NM = {}; ///< "1" with a chosen transfer time
    QString NT = {}; ///< that time
    QString SI = {}; ///< the train chosen in a stop list

    static TFollowUp Of(const TRoute& route);
    static TFollowUp Of(const THashString& params);

    /// Each pair counts only when it is complete or a train was chosen.
    bool HasTrainKey() const { return !SI.isEmpty() || (!FM.isEmpty() && !FT.isEmpty()); }
    bool HasTransferTime() const { return !SI.isEmpty() || (!NM.isEmpty() && !NT.isEmpty()); }

    void StoreIn(TRoute& route) const;
};

/// A search whose answer holds at least one route; otherwise it throws the user's message.
TSearchReply SearchRoutes(TRun& run, const THashString& params, const TSearchOptions& options = {});

/// Shows a failure and tells whether the user wants another try; for TRequestRunner::RunWithRetry.
bool ShowErrorAskingRetry(const QString& failure);

} // namespace norvel
