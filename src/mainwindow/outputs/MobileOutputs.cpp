// The outputs of TRouteOutputs that need the route's mobile address.

#include "controls/MessageDialog.h"
#include "mainwindow/MainContext.h"
#include "mainwindow/Shell.h"
#include "mainwindow/outputs/RouteOutputs.h"
#include "mainwindow/route/RoutePage.h"
#include "mainwindow/route/search/RouteExchange.h"
#include "mainwindow/route/ui/RouteResultPage.h"
#include "mainwindow/route/ui/RouteSummaryStrip.h"
#include "results/ui/share/MailForm.h"
#include "results/ui/share/QRCodeForm.h"
#include "server/net/ServerErrors.h"
#include "stations/queries/LinkQueries.h"

namespace norvel {
namespace {

/// The search that gives the shown route again.
THashString LinkParams(const TServerSession& server, const TRouteSession& shown) {
    THashString params = shown.Params();
    server.AddCommonSearchParams(params);
    const TFollowUp followUp = TFollowUp::Of(shown.Route());
    params.Put("FM", followUp.HasTrainKey() ? followUp.FM : "0");
    params.Put("FT", followUp.FT);
    params.Put("NM", followUp.NM);
    params.Put("NT", followUp.NT);
    for (const char* key : {"VNN1", "VNN2"}) {
        if (const QString place = params.Get(key); !place.isEmpty())
            params.Put(key, place.left(place.indexOf(';') + 1));
    }
    params.Put("SI", followUp.SI);
    return params;
}

/// Shows the failure and tells whether to try again.
bool AskRetry(const QString& failure) {
    if (!failure.startsWith(kCommunicationError)) {
        ShowServerError(failure);
        return false;
    }
    return ShowMessageDlg("ケータイURLを取得できませんでした。\r\n再試行しますか？\r\n", TMsgType::Error,
                          kMbAbort | kMbRetry) == TModalResult::Retry;
}

} // namespace

TWebPushResult TRouteOutputs::RequestMobileId() {
    TWebPushResult result;
    const auto request = [&](TRun& run) {
        result = GetMobileUrl(run.Session(), LinkParams(run.Session(), session_), session_.RouteIndex(), run.Stop());
    };
    page_.Result().Summary().SetFetchingUrl(true);
    context_.NoticeFetch.FetchNotices();
    context_.Runner.RunWithRetry(&page_, request, AskRetry);
    page_.Result().Summary().SetFetchingUrl(false);
    return result;
}

std::optional<TRouteOutputs::TMobileText> TRouteOutputs::FetchMobileText() {
    if (!context_.Online.EnsureOnline())
        return std::nullopt;
    const TWebPushResult push = RequestMobileId();
    // The radio button decides, not the search that is shown.
    const bool lastTrain = page_.Query().TimeKind == TTimeKind::LastTrain;
    const QString base =
        GetLinkUrl(context_.Stations.Database(), context_.Session.Endpoints(), lastTrain ? "SYUDENDX" : "NORIKAEDX");
    if (push.Id.isEmpty() || base.isEmpty() || shell_.Window()->isHidden() || shell_.Window()->isMinimized())
        return std::nullopt;
    const TMobileLink link{base + "id=" + push.Id, push.ExpireDate, TextOptions().HomePage};
    return TMobileText{link.Url, BuildMailText(context_.Folders, session_.Document(), session_.RouteIndex(),
                                               session_.PassMode(), link)};
}

void TRouteOutputs::SendMail() {
    const std::optional<TMobileText> text = FetchMobileText();
    if (!text)
        return;
    if (!mail_)
        mail_ = new TMailForm(shell_.Window());
    if (context_.Settings.Get().Mapi)
        mail_->SendText(text->Lines);
    else
        mail_->ShowText(text->Lines);
}

void TRouteOutputs::ShowQRCode() {
    const std::optional<TMobileText> text = FetchMobileText();
    if (!text)
        return;
    if (!qrCode_)
        qrCode_ = new TfrmNorvelQRCode(context_.Folders, shell_.Window());
    qrCode_->SetGuide(text->Lines);
    if (!qrCode_->ShowQRCode(text->Url))
        ShowMessageDlg("QRコードの生成に失敗しました。", TMsgType::Error);
    if (qrCode_) {
        qrCode_->show();
        qrCode_->raise();
    }
}

} // namespace norvel
