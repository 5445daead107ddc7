#include "linestatus/ui/StatusTray.h"

#include "controls/Pictures.h"

namespace norvel {
namespace {

constexpr int kBlinkMs = 1000;
constexpr int kBalloonMs = 10'000;
constexpr char kGreen[] = "green16.ico";
constexpr char kRed[] = "red16.ico";
constexpr char kFailure[] = "comm_err.ico";

/// The picture and the tip.
std::pair<const char*, const char*> LookOf(TTrayState state) {
    switch (state) {
    case TTrayState::Reports:
    case TTrayState::NewReports:
        return {kRed, "事故有り"};
    case TTrayState::Communicating:
        return {"black16.ico", "通信中"};
    case TTrayState::Error:
        return {kFailure, "エラー発生"};
    case TTrayState::OverAccess:
        return {kFailure, "同時アクセス制限オーバー"};
    case TTrayState::Quiet:
        break;
    }
    return {kGreen, "事故無し"};
}

} // namespace

TStatusTray::TStatusTray() {
    menu_.addAction("運行情報", this, &TStatusTray::InfoRequested);
    menu_.addAction("オプション", this, &TStatusTray::OptionsRequested);
    menu_.addAction("終了", this, &TStatusTray::ExitRequested);
    icon_.SetMenu(&menu_);
    icon_.SetIcon(LoadIcon(kGreen));
    icon_.SetBalloonTitle("[運行情報]");
    icon_.SetBalloonText("新しい運行情報があります。\r\n運行情報を表示するには、このバルーンをクリックしてください。");
    connect(&icon_, &TTaskTrayIcon::Clicked, this, &TStatusTray::ShowRequested);
    connect(&icon_, &TTaskTrayIcon::BalloonClicked, this, &TStatusTray::ShowRequested);
    connect(&iconTimer_, &QTimer::timeout, this, &TStatusTray::Blink);
}

void TStatusTray::IconChange(TTrayState state) {
    state_ = state;
    blinkedOff_ = false;
    const auto [picture, tip] = LookOf(state);
    icon_.SetIcon(LoadIcon(picture));
    icon_.SetTip(tip);
    icon_.ModifyIcon();
    if (state == TTrayState::NewReports)
        iconTimer_.start(kBlinkMs);
    else
        iconTimer_.stop();
}

void TStatusTray::Announce() {
    icon_.ShowBalloon(TTaskTrayIcon::TBalloonKind::Information, kBalloonMs);
}

void TStatusTray::Blink() {
    blinkedOff_ = !blinkedOff_;
    icon_.SetIcon(LoadIcon(blinkedOff_ ? kGreen : kRed));
    icon_.ModifyIcon();
}

} // namespace norvel
