#include "timetables/ui/alarm/MainAlarm.h"

#include "controls/MessageDialog.h"

namespace norvel {

TNorvelMainAlarm::TNorvelMainAlarm(const TFolders& folders, TMedia& media, const TClock& clock, TAlarmController& alarm,
                                   QWidget* parent)
    : TAlarmSettingForm(folders, media, 0, parent), clock_(clock), alarm_(alarm) {}

void TNorvelMainAlarm::SetTrain(const TAlarmTrain& train) {
    train_ = train;
    Prepare({}, MaxAlarmMinutes(train.Departure, clock_.Now()));
}

bool TNorvelMainAlarm::Commit(const TAlarmChoice& choice) {
    const QDateTime alarmTime = train_.Departure.addSecs(-60 * choice.Minutes);
    if (!alarm_.Arm(alarmTime)) {
        ShowClosableMessageDlg(kAlarmTooLate, TMsgType::Error);
        return false;
    }
    armedChoice_ = choice;
    ShowClosableMessageDlg(alarmTime.toString("H時m分にアラームを設定しました。"), TMsgType::Information);
    return true;
}

} // namespace norvel
