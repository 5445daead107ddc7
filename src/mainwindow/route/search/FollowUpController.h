#pragma once

#include "foundation/model/TrainDoc.h"
#include "results/pane/PaneLayout.h"
#include "server/run/RequestRunner.h"

namespace norvel {

class TRouteSession;
struct TFollowUp;
struct TMainContext;

/// The shown route with the stations that it passes, in a document of its own that also holds the request table.
struct TRouteDetail {
    std::unique_ptr<TTrainDoc> Document;
    int RouteIndex = 0;
};

/// The requests about the shown route. They block until they have ended and show their own failures; whether the
/// program is online is the caller's question. The session owns their runs.
class TFollowUpController {
public:
    TFollowUpController(TMainContext& context, TRouteSession& session);

    /// These three replace the shown route and keep the others.
    TRunResult SearchNeighbourTrain(TResearchKind kind);
    TRunResult SearchWithTransferTime(const QString& paramNT);
    TRunResult ResearchWithTrain(THashString params, const QString& trainKey, const QString& trainSelector);

    /// The stop list of one train of a route, with the table as it was sent; null after a failure or a cancel.
    std::unique_ptr<TTrainDoc> FetchTrainTimetable(THashString params, const QString& routeKey,
                                                   const QString& trainKey);

    /// Nothing after a failure or a cancel.
    std::optional<TRouteDetail> SearchRouteDetail();

private:
    TRunResult SearchAgain(TFollowUp followUp);
    void ReplaceShownRoute(TRun& run, const THashString& params, const TFollowUp& followUp);
    TRunResult RunOnce(const TRequestRunner::TWork& work);

    TMainContext& context_;
    TRouteSession& session_;
};

} // namespace norvel
