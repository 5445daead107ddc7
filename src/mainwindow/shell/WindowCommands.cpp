#include "mainwindow/shell/WindowCommands.h"

#include "controls/MessageDialog.h"
#include "foundation/settings/SettingsFile.h"
#include "foundation/startup/Companions.h"
#include "mainwindow/MainContext.h"
#include "mainwindow/Product.h"
#include "mainwindow/Shell.h"
#include "mainwindow/shell/VersionDialog.h"
#include "server/ui/SysInfo.h"

namespace norvel {
namespace {

void StartCompanion(TMainContext& context, TShell& shell, const TSuiteProgram& program, const QStringList& arguments,
                    const QString& failure) {
    if (!StartSuiteProgram(context.Folders, program, arguments))
        ShowCaptionedMessageDlg(failure, TMsgType::Custom, kMbOK | kMbCancel, kProductName);
    shell.FocusFirstInput();
}

void StartLinestatus(TMainContext& context, TShell& shell) {
    StartCompanion(context, shell, kLinestatusProgram, {context.Session.Oem(), context.Session.Media()},
                   "運行情報が起動できません。");
}

} // namespace

void StartHistory(TMainContext& context, TShell& shell, bool showNewest) {
    StartCompanion(context, shell, kHistoryProgram, showNewest ? QStringList{"1"} : QStringList(),
                   "交通費メモが起動できません。");
}

void OfferWindowCommands(TMainContext& context, TShell& shell) {
    TCommandSet& commands = context.Commands;
    commands.Offer(TCommand::Exit, [&] { shell.Window()->close(); });
    commands.Offer(TCommand::TransportationExpenses, [&] { StartHistory(context, shell, false); });
    commands.Offer(TCommand::Linestatus, [&] { StartLinestatus(context, shell); });
    commands.Offer(TCommand::TickboardRun, [&] { StartSuiteProgram(context.Folders, kTickboardProgram); });
    commands.Offer(TCommand::OnlineHelp, [&] {
        shell.FocusFirstInput();
        shell.OpenProductPage("help.cgi");
    });
    commands.Offer(TCommand::HomePage, [&] { shell.OpenProductPage("top.cgi"); });
    commands.Offer(TCommand::SystemInformation, [&] {
        const QString distribution = "?oem=" + context.Session.Oem() + "&media=" + context.Session.Media();
        TSysInfoForm(
            context.Stations.Database(), context.Opener, context.Clock.Now().date(), distribution,
            [&context] { context.NewNoticePending = false; }, shell.Window())
            .exec();
    });
    commands.Offer(TCommand::Version, [&] { TfrmVersion(GetProgramDate(context.Folders), shell.Window()).exec(); });
}

} // namespace norvel
