#pragma once

#include "platform/ui/media/Media.h"
#include "timetables/alarm/DepartureAlarm.h"

namespace norvel {

class TNorvelMainAlarm;
class TNorvelMainAlert;
class TShell;
struct TMainContext;

/// The departure alarm as the main window has it: set and cancelled by one command, counted down in the notice line.
class TAlarmCommand : public QObject {
    Q_OBJECT

public:
    TAlarmCommand(TMainContext& context, TShell& shell);
    ~TAlarmCommand() override;

    bool IsArmed() const { return alarm_.IsArmed(); }
    void Cancel() { alarm_.Cancel(); }

    /// Offers an alarm before the leg's departure, or tells the user why there can be none.
    void SetFor(const TLine& leg);

    /// Asks the user when an alarm would be lost.
    bool MayQuit() const;

signals:
    void ArmedChanged(bool armed);

    /// The pop-up is about to appear, and the main window should come forward first.
    void Firing();

private:
    void HandOverNoticeLine(bool armed);
    void ShowAlert();

    TMainContext& context_;
    TShell& shell_;
    TMedia media_;
    TAlarmController alarm_;
    QStringList savedNotices_;
    std::unique_ptr<TNorvelMainAlarm> form_;
    std::unique_ptr<TNorvelMainAlert> alert_;
};

} // namespace norvel
