#pragma once

#include "mainwindow/route/search/RouteQuery.h"
#include "mainwindow/route/search/TransportConditions.h"
#include "server/run/RequestRunner.h"

namespace norvel {

class TRouteSession;
struct TMainContext;

/// The searches that replace the whole shown result. They block until they have ended; the session owns their runs.
class TRouteSearchController {
public:
    TRouteSearchController(TMainContext& context, TRouteSession& session);

    /// Searches for a validated query; `launchParams` go into the request last. Shows failures, with Retry.
    TRunResult Search(const TRouteQuery& query, const THashString& launchParams = {});

    /// Runs a request table of the search history. Shows no failure.
    TRunResult Replay(THashString params, const TSearchOptions& options);

    /// Sends the shown result's request again, with a transport preset and the lines to avoid. Shows failures.
    TRunResult ResearchWithConditions(const QString& transportPreset);

    /// The same after AddAvoidedLines. Only the preset of a replayed result is sent along.
    TRunResult SearchDetour();

    /// They hold until the next Search. False when the condition has no room for them.
    bool AddAvoidedLines(const QStringList& lineCodes);

private:
    void ShowReply(TSearchReply reply, bool passMode);

    TMainContext& context_;
    TRouteSession& session_;
    QString avoidLines_ = kNoAvoidedLines;
    QString replayedPreset_;
};

} // namespace norvel
