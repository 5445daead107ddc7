#include "mainwindow/options/UpdateCheck.h"

#include "controls/MessageDialog.h"
#include "foundation/settings/DataKinds.h"
#include "foundation/settings/SettingsFile.h"
#include "mainwindow/MainContext.h"
#include "server/requests/AnswerCodes.h"
#include "server/requests/DownLoad.h"
#include "server/ui/AUForm.h"
#include "server/ui/DataUpForm.h"
#include "server/update/DataVersions.h"
#include "server/update/UpdateOffer.h"

#include <QScopedValueRollback>

namespace norvel {
namespace {

constexpr char kCheckFailed[] =
    "データ更新情報の取得に失敗しました。\n混雑している場合がありますので\nしばらくしてから再度アクセスしてください。";
constexpr int kLiveDataAtStartup = 2;

} // namespace

TUpdateCheck::TUpdateCheck(TMainContext& context) : context_(context) {}

QString TUpdateCheck::TakePendingDownloadPage() {
    return std::exchange(pendingDownloadPage_, QString());
}

void TUpdateCheck::RunStartupCheck(QWidget* window, bool backgroundStart) {
    const TSettings& settings = context_.Settings.Get();
    const bool unfinished = HasUnfinishedUpdate(context_.Folders);
    if (!settings.Live && settings.LiveData != kLiveDataAtStartup && !unfinished) {
        UpdateNoticeState = TUpdateNotice::None;
        return;
    }
    DataUpdateMode = unfinished ? TDataUpdateMode::Recovery : TDataUpdateMode::Startup;
    UpdateNoticeState = backgroundStart ? TUpdateNotice::OpenFromNotice : TUpdateNotice::OpenOnShow;
    CheckForUpdates(settings.Live, settings.LiveData == kLiveDataAtStartup || unfinished, window, false);
}

bool TUpdateCheck::CheckForUpdates(bool checkProgram, bool checkData, QWidget* owner, bool ownerShown) {
    if (running_)
        return false;
    const QScopedValueRollback running(running_, true);
    stop_ = {};
    // The main window is busy while the version list is asked for, and shows its access animation.
    THashString reply;
    const TRunResult result = context_.Runner.Run(owner, [&](TRun& run) {
        const std::stop_callback forward(run.Stop(), [this] { stop_.request_stop(); });
        TDownLoad request(context_.Session, TDownLoad::VersionListParams(context_.Session), stop_.get_token());
        request.Execute();
        if (request.GetCgiData().StatusCode != kAnswerOk)
            throw TError(kCheckFailed);
        reply = request.GetReplyData();
    });
    if (!result.Succeeded()) {
        UpdateNoticeState = TUpdateNotice::None;
        const bool asked = result.Outcome != TRunOutcome::Refused && !stop_.stop_requested();
        // Restoring an unfinished update needs no server.
        if (asked && checkData && DataUpdateMode == TDataUpdateMode::Recovery)
            CheckData({}, {}, owner);
        else if (asked && result.Failed())
            ShowMessageDlg(kCheckFailed, TMsgType::Error);
        return false;
    }
    if (checkProgram) {
        if (CheckProgram(reply, owner, ownerShown))
            return true;
    }
    UpdateNoticeState = TUpdateNotice::None;
    if (checkData && !stop_.stop_requested())
        CheckData(reply, WebAddressOrEmpty(reply.Get("LOGDAT")), owner);
    return false;
}

bool TUpdateCheck::CheckProgram(const THashString& reply, QWidget* owner, bool ownerShown) {
    if (reply.Get("PROGRAM").isEmpty()) {
        // Start-up passes over a list that names no program; a user who asked is told that it could not be read.
        if (ownerShown)
            ShowMessageDlg(kCheckFailed, TMsgType::Error);
        return false;
    }
    const TProgramOffer offer = ReadProgramOffer(reply, GetProgramDate(context_.Folders));
    if (!offer.Newer) {
        if (ownerShown)
            ShowMessageDlg("現在のアプリケーションは最新です。\n更新の必要はありません。", TMsgType::Information);
        return false;
    }
    int state = int(UpdateNoticeState);
    TAUForm notice(context_.Session, context_.Opener, state, owner);
    notice.DownloadUrl = offer.DownloadUrl;
    notice.DetailsUrl = offer.DetailsUrl;
    notice.CurrentDate = GetProgramDate(context_.Folders).isEmpty() ? "00000000" : GetProgramDate(context_.Folders);
    notice.NewVersion = offer.NewVersion;
    notice.NewDate = offer.NewDate;
    notice.exec();
    UpdateNoticeState = TUpdateNotice(state);
    if (UpdateNoticeState == TUpdateNotice::None)
        return false;
    if (UpdateNoticeState == TUpdateNotice::OpenOnShow)
        pendingDownloadPage_ =
            offer.DownloadUrl + "?oem=" + context_.Session.Oem() + "&media=" + context_.Session.Media();
    return true;
}

void TUpdateCheck::CheckData(const THashString& reply, const QString& detailsUrl, QWidget* owner) {
    TDataOffer offer = CompareDataVersions(reply, ReadDataVersions(context_.Folders));
    if (offer.DownloadList.GetCount() == 0 && DataUpdateMode != TDataUpdateMode::Recovery) {
        if (DataUpdateMode != TDataUpdateMode::Asked)
            return;
        if (ShowUpdateAgainDlg("現在のデータは最新です。", TMsgType::Information) != TModalResult::Cancel)
            return;
        OfferWholeSet(offer);
    }
    TDataUpForm form(context_.Session, context_.Stations, context_.Opener, DataUpdateMode == TDataUpdateMode::Recovery,
                     owner);
    form.DownloadList = offer.DownloadList;
    form.ServerDates = offer.ServerDates;
    form.DetailsUrl = detailsUrl;
    connect(&form, &TDataUpForm::Installed, this, [this](const QString& serverDate) {
        context_.Settings.Update([&](TSettings& settings) { settings.AutoDLDate = serverDate; });
        TellWriteFailure(WriteSetting(context_.Folders, "AutoDLDate", serverDate));
        emit DataInstalled();
    });
    form.exec();
}

} // namespace norvel
