#include "mainwindow/route/search/FollowUpController.h"

#include "controls/MessageDialog.h"
#include "mainwindow/MainContext.h"
#include "mainwindow/route/search/RouteExchange.h"
#include "mainwindow/route/search/RouteSession.h"
#include "server/requests/AnswerCodes.h"
#include "stations/queries/UsageQueries.h"

namespace norvel {
namespace {

constexpr char kNoNeighbour[] = "0";
constexpr char kStopListFunction[] = "500";

/// A request that stays out of the search history. Later requests made from its table do not.
TSearchReply SearchUnrecorded(TRun& run, THashString params) {
    params.Put("history_off", "1");
    TSearchReply reply = run.Search(std::move(params));
    CheckResultStatus(*reply.Doc);
    reply.Doc->SearchParams.Put("history_off", "0");
    return reply;
}

} // namespace

TFollowUpController::TFollowUpController(TMainContext& context, TRouteSession& session)
    : context_(context), session_(session) {}

TRunResult TFollowUpController::SearchNeighbourTrain(TResearchKind kind) {
    return SearchAgain({.FM = QString::number(static_cast<int>(kind))});
}

TRunResult TFollowUpController::SearchWithTransferTime(const QString& paramNT) {
    return SearchAgain({.FM = kNoNeighbour, .NM = "1", .NT = paramNT});
}

TRunResult TFollowUpController::SearchAgain(TFollowUp followUp) {
    return RunOnce([&](TRun& run) {
        followUp.FT = session_.Route().PreviousNextTrainKey;
        // The values stay in the result's own table, and so go out with its later requests too.
        THashString& params = session_.Params();
        context_.Session.AddCommonSearchParams(params);
        params.Put("FM", followUp.FM);
        params.Put("FT", followUp.FT);
        params.Put("NM", followUp.HasTransferTime() ? followUp.NM : "0");
        params.Put("NT", followUp.NT);
        ReplaceShownRoute(run, params, followUp);
    });
}

TRunResult TFollowUpController::ResearchWithTrain(THashString params, const QString& trainKey,
                                                  const QString& trainSelector) {
    params.Put("FT", trainKey);
    params.Put("SI", trainSelector);
    params.Put("FM", kNoNeighbour);
    params.Put("NM", "");
    params.Put("NT", "");
    context_.Session.AddCommonSearchParams(params);
    return context_.Runner.RunWithRetry(
        &session_, [&](TRun& run) { ReplaceShownRoute(run, params, TFollowUp::Of(params)); }, ShowErrorAskingRetry);
}

void TFollowUpController::ReplaceShownRoute(TRun& run, const THashString& params, const TFollowUp& followUp) {
    const TSearchReply reply = SearchRoutes(run, params);
    TRoute& route = reply.Doc->RouteList->GetItem(0);
    followUp.StoreIn(route);
    session_.ReplaceRoute(std::move(route), reply.MemoKey());
}

std::unique_ptr<TTrainDoc> TFollowUpController::FetchTrainTimetable(THashString params, const QString& routeKey,
                                                                    const QString& trainKey) {
    params.Put("api", "ExtTimeTable");
    params.Put("FT", routeKey);
    params.Put("TX", trainKey);
    context_.Session.AddCommonSearchParams(params);
    params.Put("FC", kStopListFunction);
    std::unique_ptr<TTrainDoc> stopList;
    context_.Runner.RunWithRetry(
        &session_, [&](TRun& run) { stopList = SearchUnrecorded(run, params).Doc; }, ShowErrorAskingRetry);
    return stopList;
}

std::optional<TRouteDetail> TFollowUpController::SearchRouteDetail() {
    std::optional<TRouteDetail> detail;
    RunOnce([&](TRun& run) {
        const TFollowUp followUp = TFollowUp::Of(session_.Route());
        THashString& params = session_.Params();
        context_.Session.AddCommonSearchParams(params);
        params.Put("FM", followUp.HasTrainKey() ? followUp.FM : kNoNeighbour);
        params.Put("FT", followUp.FT);
        params.Put("NM", followUp.NM);
        params.Put("NT", followUp.NT);
        params.Put("SI", followUp.SI);
        params.Put("TR", "1");
        params.Put("CS", GetCommuterPassCodes(context_.Stations.Database()));
        std::unique_ptr<TTrainDoc> document = SearchUnrecorded(run, params).Doc;

        // A route that was searched again comes back alone; any other among all the routes of its result.
        const bool alone = followUp.HasTrainKey();
        if (!document->RouteList || document->RouteList->GetCount() != (alone ? 1 : session_.RouteCount()))
            throw TError("結果が取得できませんでした。");
        detail = {std::move(document), alone ? 0 : session_.RouteIndex()};
    });
    return detail;
}

/// A run that offers no second try.
TRunResult TFollowUpController::RunOnce(const TRequestRunner::TWork& work) {
    if (!session_.HasResult())
        return {};
    const TRunResult result = context_.Runner.Run(&session_, [&](TRun& run) {
        context_.NoticeFetch.FetchNotices();
        work(run);
    });
    if (result.Failed())
        ShowServerError(result.Error);
    return result;
}

} // namespace norvel
