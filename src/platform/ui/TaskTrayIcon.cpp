#include "platform/ui/TaskTrayIcon.h"

#include "platform/Codec.h"

#include <QSystemTrayIcon>

namespace norvel {
namespace {

constexpr int kTipBytes = 127;
constexpr int kBalloonTextBytes = 255;
constexpr int kBalloonTitleBytes = 63;

QSystemTrayIcon::MessageIcon MessageIconOf(TTaskTrayIcon::TBalloonKind kind) {
    switch (kind) {
    case TTaskTrayIcon::TBalloonKind::Information:
        return QSystemTrayIcon::Information;
    case TTaskTrayIcon::TBalloonKind::Warning:
        return QSystemTrayIcon::Warning;
    case TTaskTrayIcon::TBalloonKind::Error:
        return QSystemTrayIcon::Critical;
    case TTaskTrayIcon::TBalloonKind::Plain:
        break;
    }
    return QSystemTrayIcon::NoIcon;
}

} // namespace

TTaskTrayIcon::TTaskTrayIcon(QObject* parent) : QObject(parent), tray_(new QSystemTrayIcon(this)) {
    connect(tray_, &QSystemTrayIcon::messageClicked, this, &TTaskTrayIcon::BalloonClicked);
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            emit Clicked();
    });
}

void TTaskTrayIcon::SetTip(const QString& text) {
    tip_ = CutToCp932Bytes(text, kTipBytes);
}

void TTaskTrayIcon::SetBalloonText(const QString& text) {
    balloonText_ = CutToCp932Bytes(text, kBalloonTextBytes);
}

void TTaskTrayIcon::SetBalloonTitle(const QString& text) {
    balloonTitle_ = CutToCp932Bytes(text, kBalloonTitleBytes);
}

void TTaskTrayIcon::SetMenu(QMenu* menu) {
    tray_->setContextMenu(menu);
}

bool TTaskTrayIcon::IsAdded() const {
    return tray_->isVisible();
}

bool TTaskTrayIcon::IsAreaAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool TTaskTrayIcon::AddIcon() {
    ModifyIcon();
    tray_->show();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TTaskTrayIcon::DeleteIcon() {
    tray_->hide();
}

void TTaskTrayIcon::ModifyIcon() {
    tray_->setIcon(icon_);
    tray_->setToolTip(tip_);
}

void TTaskTrayIcon::ShowBalloon(TBalloonKind kind, int timeoutMs) {
    ModifyIcon();
    tray_->showMessage(balloonTitle_, balloonText_, MessageIconOf(kind), timeoutMs);
    emit BalloonShown();
}

} // namespace norvel
