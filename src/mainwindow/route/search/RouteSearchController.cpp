#include "mainwindow/route/search/RouteSearchController.h"

#include "mainwindow/MainContext.h"
#include "mainwindow/route/search/RouteExchange.h"
#include "mainwindow/route/search/RouteParams.h"
#include "mainwindow/route/search/RouteSession.h"

namespace norvel {
namespace {

/// Some replies do not repeat the vias, which the heading of a result names.
void FillMissingVias(TTrainDoc& document, const TStationData& stations) {
    TCondition& condition = *document.Condition;
    if (condition.StationViaList && !condition.StationViaList->IsEmpty())
        return;
    for (int number = 1; number <= kMaxVias; ++number) {
        if (const QString code = document.SearchParams.Get("SV" + QString::number(number)); !code.isEmpty())
            condition.StationViaList.Ensure().Add({code, stations.GetStationName(code)});
    }
}

} // namespace

TRouteSearchController::TRouteSearchController(TMainContext& context, TRouteSession& session)
    : context_(context), session_(session) {}

TRunResult TRouteSearchController::Search(const TRouteQuery& query, const THashString& launchParams) {
    avoidLines_ = kNoAvoidedLines;
    replayedPreset_.clear();
    const auto search = [&](TRun& run) {
        context_.NoticeFetch.FetchNotices();
        THashString params = BuildNorikaeParams(query, context_.Settings.Get(), context_.Stations, context_.Session);
        for (const auto& [key, value] : launchParams)
            params.Put(key, value);
        TSearchReply reply = SearchRoutes(run, params);
        ShowReply(std::move(reply), context_.Settings.Get().Pass);
    };
    return context_.Runner.RunWithRetry(&session_, search, ShowErrorAskingRetry);
}

TRunResult TRouteSearchController::Replay(THashString params, const TSearchOptions& options) {
    return context_.Runner.Run(&session_, [&](TRun& run) {
        context_.Session.AddCommonSearchParams(params);
        TSearchReply reply = SearchRoutes(run, params, options);
        TFollowUp::Of(params).StoreIn(reply.Doc->RouteList->GetItem(0));
        ShowReply(std::move(reply), context_.Settings.Get().Pass);
        avoidLines_ = params.Get("BL");
        replayedPreset_ = params.Get("TU");
    });
}

TRunResult TRouteSearchController::ResearchWithConditions(const QString& transportPreset) {
    if (!session_.HasResult())
        return {};
    THashString params = session_.Params();
    params.Put("TU", transportPreset);
    if (!avoidLines_.isEmpty())
        params.Put("BL", avoidLines_);
    context_.Session.AddCommonSearchParams(params);
    replayedPreset_.clear();
    return context_.Runner.RunWithRetry(
        &session_, [&](TRun& run) { ShowReply(SearchRoutes(run, params), session_.PassMode()); }, ShowErrorAskingRetry);
}

TRunResult TRouteSearchController::SearchDetour() {
    return ResearchWithConditions(QString(replayedPreset_));
}

bool TRouteSearchController::AddAvoidedLines(const QStringList& lineCodes) {
    const std::optional<QString> condition = norvel::AddAvoidedLines(avoidLines_, lineCodes);
    if (condition)
        avoidLines_ = *condition;
    return condition.has_value();
}

void TRouteSearchController::ShowReply(TSearchReply reply, bool passMode) {
    FillMissingVias(*reply.Doc, context_.Stations);
    session_.ReplaceResult(std::move(reply.Doc), reply.MemoKey(), passMode);
}

} // namespace norvel
