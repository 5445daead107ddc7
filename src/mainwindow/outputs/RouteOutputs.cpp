#include "mainwindow/outputs/RouteOutputs.h"

#include "controls/MessageDialog.h"
#include "foundation/startup/Companions.h"
#include "mainwindow/MainContext.h"
#include "mainwindow/Shell.h"
#include "mainwindow/route/RoutePage.h"
#include "mainwindow/shell/WindowCommands.h"
#include "results/html/RoutePages.h"
#include "results/share/ConditionFile.h"
#include "results/share/ExpenseMemo.h"
#include "results/transit/TransitRoute.h"
#include "results/ui/PageExporter.h"
#include "results/ui/share/MailForm.h"
#include "results/ui/share/OutlookSaveForm.h"
#include "results/ui/share/QRCodeForm.h"
#include "results/ui/transit/TransitInfoForm.h"

#include <QFileInfo>

namespace norvel {
namespace {

template <class TWindow>
void Release(QPointer<TWindow>& window) {
    if (window) {
        window->reject();
        window->deleteLater();
        window.clear();
    }
}

/// Empty while the map has not been fetched.
QString FetchedPicture(const TPrintMap::TEnd& end) {
    return QFileInfo::exists(end.Image) ? end.Image : QString();
}

} // namespace

TRouteOutputs::TRouteOutputs(TMainContext& context, TShell& shell, TRoutePage& page)
    : context_(context), shell_(shell), page_(page), session_(page.Session()) {
    const TPageMaker makePage = [this] { return MakePage(); };
    page.OfferResultCommand(TCommand::Print,
                            [this, makePage] { PrintResultPage(context_.Folders, makePage, shell_.Window()); });
    page.OfferResultCommand(TCommand::SaveHtml,
                            [this, makePage] { SaveResultPage(ProposedFileName(), makePage, shell_.Window()); });
    page.OfferResultCommand(TCommand::ShowText, [this] { ShowText(); });
    page.OfferResultCommand(TCommand::SaveNto, [this] { SaveConditionFile(); });
    page.OfferResultCommand(TCommand::SaveMemo, [this] { SaveMemo(); });
    page.OfferResultCommand(TCommand::Outlook, [this] { AddToCalendar(); });
    page.OfferResultCommand(TCommand::TransitInfo, [this] { ShowTransitInfo(); });
    page.OfferResultCommand(TCommand::Mail, [this] { SendMail(); });
    page.OfferResultCommand(TCommand::QRCode, [this] { ShowQRCode(); });
}

void TRouteOutputs::ReleaseWindows() {
    Release(transit_);
    Release(mail_);
    Release(qrCode_);
}

TResultContext TRouteOutputs::ResultContext() const {
    return {context_.Stations, context_.Folders};
}

TResultTextOptions TRouteOutputs::TextOptions() const {
    return {.TimeKind = session_.ShownTimeKind(),
            .PassMode = session_.PassMode(),
            .PassSection = session_.CommuterPassSection(),
            .HomePage = context_.Session.Endpoints().PageUrl("top.cgi"),
            .Reduce = context_.Settings.Get().TextReduce};
}

QStringList TRouteOutputs::ResultText(TResultTextKind kind) const {
    return BuildResultText(ResultContext(), session_.Document(), session_.RouteIndex(), kind, TextOptions());
}

QString TRouteOutputs::ProposedFileName() const {
    const TOptional<TCondition>& condition = session_.Document().Condition;
    if (condition && condition->StationFrom && condition->StationTo)
        return condition->StationFrom->StationName + "－" + condition->StationTo->StationName;
    const TRouteQuery query = page_.Query();
    return query.Board.Name + "－" + query.Leave.Name;
}

std::optional<QString> TRouteOutputs::MakePage() const {
    const TPrintMap& maps = context_.PrintMap;
    TNorikaeToText& writer = session_.Writer();
    writer.StartMapPath = FetchedPicture(maps.Start);
    writer.GoalMapPath = FetchedPicture(maps.Goal);
    return MakeRoutePage(context_.Folders, writer, session_.RouteIndex(), session_.PassMode(),
                         {.PrintMap = context_.Settings.Get().PrintMap,
                          .StartGuidance = maps.Start.Text,
                          .GoalGuidance = maps.Goal.Text});
}

void TRouteOutputs::ShowText() {
    OpenResultText(context_.Folders.InUserData(kResultTextFile), context_.Opener,
                   [this] { return ResultText(TResultTextKind::View); });
}

void TRouteOutputs::SaveConditionFile() {
    const QString file = AskSaveFile(ProposedFileName(), {"ntoファイル(*.nto)"}, "nto", shell_.Window());
    if (file.isEmpty() || !session_.HasResult())
        return;
    THashString params = session_.Params();
    context_.Session.AddCommonSearchParams(params);
    if (const TWriteResult written = WriteConditionFile(file, params, session_.ShownTimeKind()))
        ShowMessageDlg("乗り換えショートカットファイルを保存しました。", TMsgType::Information);
    else
        ShowMessageDlg(written.Told("乗り換えショートカットファイルの保存に失敗しました。"), TMsgType::Warning);
}

void TRouteOutputs::SaveMemo() {
    const bool recorded = RecordToExpenseMemo(context_.Stations.Database(), session_.Writer(), session_.RouteIndex(),
                                              session_.PassMode());
    SendTo(kHistoryProgram, WM_NORVEL_RELOADHISTORY, -1);
    if (!recorded)
        ShowMessageDlg("交通費メモで編集中のため記録できません。", TMsgType::Error);
    else if (ShowExpenseMemoDlg("正常に記録されました。", TMsgType::Information) == TModalResult::OK)
        StartHistory(context_, shell_, true);
}

void TRouteOutputs::AddToCalendar() {
    const TStationPoint& start = *session_.Route().LineList->First().StationFrom;
    const TStationPoint& goal = *session_.Route().LineList->Last().StationTo;
    if (!calendar_)
        calendar_ = new TOutlookSaveForm(ResultContext(), context_.Opener, shell_.Window());
    calendar_->FillFromRoute({.StartName = start.StationName,
                              .GoalName = goal.StationName,
                              .Start = MomentOf(start),
                              .End = MomentOf(goal),
                              .Body = ResultText(TResultTextKind::Calendar).join('\n'),
                              .SearchDate = context_.Session.CurrentDate()});
    calendar_->exec();
}

void TRouteOutputs::ShowTransitInfo() {
    if (!context_.Online.EnsureOnline())
        return;
    std::optional<TRouteDetail> detail = page_.FollowUps().SearchRouteDetail();
    if (!detail || shell_.Window()->isHidden())
        return;
    MirrorCharges(detail->Document->RouteList->GetItem(detail->RouteIndex), session_.Route(), session_.PassMode());
    if (!transit_)
        transit_ = new TTransitInfoForm(ResultContext(), context_.Settings, context_.Opener, shell_.Window());
    transit_->SetResult(std::move(detail->Document), detail->RouteIndex, TextOptions());
    transit_->setWindowState(transit_->windowState() & ~Qt::WindowMinimized);
    transit_->show();
    transit_->raise();
    transit_->activateWindow();
}

} // namespace norvel
