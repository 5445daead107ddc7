#include "mainwindow/route/search/RouteExchange.h"

#include "controls/MessageDialog.h"
#include "foundation/model/TrainDoc.h"
#include "server/requests/AnswerCodes.h"

namespace norvel {
namespace {

constexpr char kStatusNoRoute[] = "200";

} // namespace

TFollowUp TFollowUp::Of(const TRoute& route) {
    return {route.ParamFM, route.ParamFT, route.ParamNM, route.ParamNT, route.ParamSI};
}

TFollowUp TFollowUp::Of(const THashString& params) {
    return {params.Get("FM"), params.Get("FT"), params.Get("NM"), params.Get("NT"), params.Get("SI")};
}

void TFollowUp::StoreIn(TRoute& route) const {
    route.ParamFM = HasTrainKey() ? FM : QString();
    route.ParamFT = HasTrainKey() ? FT : QString();
    route.ParamNM = HasTransferTime() ? NM : QString();
    route.ParamNT = HasTransferTime() ? NT : QString();
    route.ParamSI = SI;
}

TSearchReply SearchRoutes(TRun& run, const THashString& params, const TSearchOptions& options) {
    TSearchReply reply = run.Search(params, options);
    CheckResultStatus(*reply.Doc);
    if (!reply.Doc->RouteList || reply.Doc->RouteList->IsEmpty())
        CheckResultStatus(kStatusNoRoute);
    return reply;
}

bool ShowErrorAskingRetry(const QString& failure) {
    return ShowServerError(failure, true) == TModalResult::Retry;
}

} // namespace norvel
