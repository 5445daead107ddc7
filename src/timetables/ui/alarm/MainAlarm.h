#pragma once

#include "timetables/alarm/DepartureAlarm.h"
#include "timetables/ui/alarm/AlarmSettingForm.h"

namespace norvel {

/// The route finder's form for an alarm before the first train of a route. "設定" arms the controller.
class TNorvelMainAlarm : public TAlarmSettingForm {
    Q_OBJECT

public:
    TNorvelMainAlarm(const TFolders& folders, TMedia& media, const TClock& clock, TAlarmController& alarm,
                     QWidget* parent = nullptr);

    /// Prepares the form for that train.
    void SetTrain(const TAlarmTrain& train);

    /// The train and the choice of the alarm that was armed last.
    const QStringList& TrainInfo() const { return train_.TrainInfo; }
    const TAlarmChoice& ArmedChoice() const { return armedChoice_; }

protected:
    bool Commit(const TAlarmChoice& choice) override;

private:
    const TClock& clock_;
    TAlarmController& alarm_;
    TAlarmTrain train_;
    TAlarmChoice armedChoice_;
};

} // namespace norvel
