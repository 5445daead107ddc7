#include "mainwindow/timetable/AlarmCommand.h"

#include "controls/MessageDialog.h"
#include "mainwindow/MainContext.h"
#include "mainwindow/Product.h"
#include "mainwindow/Shell.h"
#include "platform/Error.h"
#include "timetables/ui/alarm/MainAlarm.h"
#include "timetables/ui/alarm/MainAlert.h"

namespace norvel {

TAlarmCommand::TAlarmCommand(TMainContext& context, TShell& shell)
    : context_(context), shell_(shell), media_(context.Folders.Program), alarm_(context.Clock) {
    connect(&alarm_, &TAlarmController::ArmedChanged, this, &TAlarmCommand::HandOverNoticeLine);
    connect(&alarm_, &TAlarmController::ArmedChanged, this, &TAlarmCommand::ArmedChanged);
    connect(&alarm_, &TAlarmController::Countdown, this,
            [this](const QString& text) { context_.Notices.SetNotices({text}); });
    connect(&alarm_, &TAlarmController::Fired, this, &TAlarmCommand::ShowAlert);
}

TAlarmCommand::~TAlarmCommand() = default;

void TAlarmCommand::SetFor(const TLine& leg) {
    TAlarmTrain train;
    try {
        train = AlarmTrainOf(leg, context_.Clock.Now());
    } catch (const TError& refusal) {
        ShowClosableMessageDlg(refusal.Message(), TMsgType::Error);
        return;
    }
    if (!form_)
        form_ = std::make_unique<TNorvelMainAlarm>(context_.Folders, media_, context_.Clock, alarm_, shell_.Window());
    form_->SetTrain(train);
    form_->exec();
}

bool TAlarmCommand::MayQuit() const {
    const QString question =
        QString("お出かけアラームが設定されています。\r\n") + kProductName + "を終了してよろしいですか？";
    return !IsArmed() || ShowMessageDlg(question, TMsgType::Confirmation, kMbYes | kMbNo) == TModalResult::Yes;
}

void TAlarmCommand::HandOverNoticeLine(bool armed) {
    context_.NoticeFetch.SetSuspended(armed);
    if (armed)
        savedNotices_ = context_.Notices.GetNotices();
    else if (savedNotices_.isEmpty())
        context_.Notices.SetNotices({QString(kProductName) + "へようこそ！"});
    else
        context_.Notices.SetNotices(std::exchange(savedNotices_, {}));
}

void TAlarmCommand::ShowAlert() {
    emit Firing();
    if (!alert_)
        alert_ = std::make_unique<TNorvelMainAlert>(media_, shell_.Window());
    alert_->ShowAlert(form_->TrainInfo(), form_->ArmedChoice());
}

} // namespace norvel
