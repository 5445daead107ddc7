#include "mainwindow/MainContext.h"

#include "controls/MessageDialog.h"
#include "mainwindow/Product.h"
#include "stations/queries/NoticeLog.h"

namespace norvel {
namespace {

bool AskToGoOnline(const QString& question) {
    return ShowPersistentMessageDlg(question, TMsgType::Information, kMbYes | kMbNo) == TModalResult::Yes;
}

/// Logs a system notice once; the user is told when the search has ended.
void ShowServerMessage(TMainContext& context, const TCgiData& header) {
    try {
        context.NewNoticePending |= LogServerNotice(context.Stations.Database(), header, context.Session.CurrentDate());
    } catch (const TError&) {
        ShowMessageDlg("エラーが発生しました。\r\nデータベース異常です。", TMsgType::Error);
    }
}

void ShowMapMessage(const TMapMessage& message) {
    const TMsgType type = message.IsWarning ? TMsgType::Warning : TMsgType::Error;
    if (message.Caption.isEmpty())
        ShowMessageDlg(message.Text, type);
    else
        ShowCaptionedMessageDlg(message.Text, type, kMbOK, message.Caption);
}

} // namespace

TMainContext::TMainContext(const TFolders& folders, const TClock& clock, const TOpener& opener)
    : Folders(folders), Clock(clock), Opener(opener), Settings(folders, LoadSettings(folders)), Calendar(folders),
      Stations(folders.UserData), Session(folders, Settings.Get()), Runner(Session), Online(AskToGoOnline),
      Notices({QString(kProductName) + "へようこそ！"}), NoticeFetch(Session),
      OutsideMaps(Settings, Stations, Session, Opener, ShowMapMessage) {
    Session.SetCurrentDate(Clock.Today().toString("yyyyMMdd"));
    QObject::connect(&Settings, &TSettingsStore::Changed, [this](const TSettings& now) { Session.ApplySettings(now); });
    QObject::connect(&Runner, &TRequestRunner::BusyChanged, &Commands, &TCommandSet::SetBusy);
    QObject::connect(&Runner, &TRequestRunner::ServerMessage,
                     [this](const TCgiData& header) { ShowServerMessage(*this, header); });
    QObject::connect(&Runner, &TRequestRunner::CancelRequested, &NoticeFetch, &TOsiraseGet::Cancel);
    QObject::connect(&NoticeFetch, &TOsiraseGet::NoticesFetched, &Notices, &TOsirase::SetNotices);
}

} // namespace norvel
