#include "maps/ui/linemap/StationMenu.h"

#include "controls/Guard.h"
#include "maps/linemap/LineMapSettings.h"
#include "platform/Opener.h"
#include "server/net/ServerSession.h"
#include "stations/StationData.h"
#include "stations/queries/BusQueries.h"
#include "stations/queries/LinkQueries.h"

namespace norvel {
namespace {

constexpr TStationTarget kVias[] = {TStationTarget::Via1, TStationTarget::Via2, TStationTarget::Via3,
                                    TStationTarget::Via4};

} // namespace

QString HomeCaption(const TLineMapServices& services, int slot) {
    const THomeSlot home = ReadHomeSlot(services.Session.Folders(), slot);
    return home.IsEmpty() ? "なし" : services.Stations.GetStationName(home.StationCode);
}

TStationMenu::TStationMenu(const TLineMapServices& services, const QString& code, QWidget* parent)
    : QMenu(parent), services_(services), code_(code) {
    setObjectName("popRightMenu");
    AddTarget(this, "SetBoard", "乗車駅にセット", TStationTarget::Board);
    AddTarget(this, "SetLeave", "下車駅にセット", TStationTarget::Leave);
    QMenu* vias = AddSubMenu("SetVia", "経由駅にセット");
    for (int number = 1; const TStationTarget via : kVias) {
        AddTarget(vias, QString("SubSetVia%1").arg(number), QString("経由駅%1").arg(number), via);
        ++number;
    }
    addSeparator();
    AddTarget(this, "SetTimeTable", "時刻表", TStationTarget::Timetable);
    AddItem(this, "SetMap", "地図", [this] { services_.ShowOnMap(code_); });
    AddItem(this, "SetWeather", "天気", [this] { OpenWeather(); });
    AddSpotMenu();
    AddItem(this, "SetBus", "バス", [this] {
        services_.OpenBusTimetable(code_);
    })->setEnabled(services.OpenBusTimetable && CheckStationHasBusStops(services.Stations.Database(), code));
    addSeparator();
    QMenu* homes = AddSubMenu("SetHome", "お気に入り");
    for (int slot = 0; slot < kHomeCount; ++slot) {
        const QString number = QString::number(slot + 1);
        AddItem(homes, "SubSetHome" + number, "☆" + number + '(' + HomeCaption(services, slot) + ')',
                [this, slot] { emit HomeChosen(slot); });
    }
}

QAction* TStationMenu::AddItem(QMenu* menu, const QString& name, const QString& caption, std::function<void()> run) {
    QAction* item = menu->addAction(QString(caption).replace("&", "&&"));
    item->setObjectName(name);
    connect(item, &QAction::triggered, this, Guarded(std::move(run)));
    return item;
}

void TStationMenu::AddTarget(QMenu* menu, const QString& name, const QString& caption, TStationTarget target) {
    AddItem(menu, name, caption, [this, target] { services_.SetStation(code_, target); });
}

QMenu* TStationMenu::AddSubMenu(const char* name, const QString& caption) {
    QMenu* menu = addMenu(caption);
    menu->menuAction()->setObjectName(name);
    return menu;
}

void TStationMenu::AddSpotMenu() {
    const TDatabase& database = services_.Stations.Database();
    QMenu* spots = AddSubMenu("SetSpot", "駅情報");
    spots->setEnabled(CheckStationHasSpots(database, code_));
    if (!spots->isEnabled())
        return;
    const TServerSession& session = services_.Session;
    for (const TSpotLink& spot :
         ListStationSpotLinks(database, session.Endpoints(), code_, session.Oem(), session.Media()))
        AddItem(spots, {}, spot.Name, [this, url = spot.Url] { services_.Opener.OpenWebAddress(url); });
}

void TStationMenu::OpenWeather() const {
    const QString link = GetWeatherLinkUrl(services_.Stations.Database(), services_.Session.Endpoints(), code_);
    const TServerSession& session = services_.Session;
    if (!link.isEmpty())
        services_.Opener.OpenWebAddress(link + "&oem=" + session.Oem() + "&media=" + session.Media());
}

} // namespace norvel
