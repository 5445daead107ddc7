#pragma once

#include "platform/ui/TaskTrayIcon.h"

#include <QMenu>
#include <QTimer>

namespace norvel {

/// What the tray icon says.
enum class TTrayState { Quiet, Reports, NewReports, Communicating, Error, OverAccess };

/// The service-status icon with its menu. It blinks while there are new reports.
class TStatusTray : public QObject {
    Q_OBJECT
public:
    TStatusTray();

    TTaskTrayIcon& Icon() { return icon_; }
    QMenu& Menu() { return menu_; }
    TTrayState State() const { return state_; }

    void IconChange(TTrayState state);
    /// Shows the balloon about new reports.
    void Announce();

signals:
    void ShowRequested();
    void InfoRequested();
    void OptionsRequested();
    void ExitRequested();

private:
    void Blink();

    QMenu menu_;
    TTaskTrayIcon icon_;
    QTimer iconTimer_;
    TTrayState state_ = TTrayState::Quiet;
    bool blinkedOff_ = false;
};

} // namespace norvel
