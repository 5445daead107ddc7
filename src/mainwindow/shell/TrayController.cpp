#include "mainwindow/shell/TrayController.h"

#include "controls/Pictures.h"
#include "foundation/settings/SettingsStore.h"
#include "mainwindow/Product.h"

#include <QApplication>

namespace norvel {

TTrayController::TTrayController(const TSettingsStore& settings, QWidget& window)
    : QObject(&window), settings_(settings), icon_(this) {
    menu_.setParent(&window, menu_.windowFlags());
    menu_.setObjectName("TrayMenu");
    menu_.addAction(QString(kProductName) + " 起動", this, &TTrayController::ShowRequested);
    menu_.addSeparator();
    menu_.addAction("終了", this, &TTrayController::QuitRequested);
    // The desktop opens the menu itself, so over a modal dialog it is its items that are switched off.
    connect(&menu_, &QMenu::aboutToShow, this, [this, &window] {
        for (QAction* item : menu_.actions())
            item->setEnabled(!window.isVisible() || !QApplication::activeModalWidget());
    });

    icon_.SetTip(kProductName);
    icon_.SetMenu(&menu_);
    connect(&icon_, &TTaskTrayIcon::Clicked, this, &TTrayController::ShowRequested);
    connect(&settings_, &TSettingsStore::Changed, this, [this](const TSettings& now, const TSettings& before) {
        if (now.STE != before.STE || now.TaskBar != before.TaskBar)
            FollowSettings();
    });
}

void TTrayController::SetTrayIcon(bool present) {
    icon_.SetIcon(present ? LoadIcon("taskbar.ico") : QIcon());
    if (icon_.Icon().isNull())
        icon_.DeleteIcon();
    else
        icon_.AddIcon();
}

void TTrayController::FollowSettings() {
    SetTrayIcon(settings_.Get().STE && settings_.Get().TaskBar);
}

} // namespace norvel
