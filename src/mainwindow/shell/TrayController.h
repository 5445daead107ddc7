#pragma once

#include "platform/ui/TaskTrayIcon.h"

#include <QMenu>

namespace norvel {

class TSettingsStore;

/// The icon that stands for the route finder while it is resident. It follows the settings `STE` and `TaskBar`.
class TTrayController : public QObject {
    Q_OBJECT

public:
    TTrayController(const TSettingsStore& settings, QWidget& window);

    /// Adds or removes the icon. Without its picture there is none.
    void SetTrayIcon(bool present);
    void FollowSettings();

signals:
    void ShowRequested();
    void QuitRequested();

private:
    const TSettingsStore& settings_;
    QMenu menu_;
    TTaskTrayIcon icon_;
};

} // namespace norvel
