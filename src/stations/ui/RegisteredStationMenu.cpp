#include "stations/ui/RegisteredStationMenu.h"

#include "stations/StationData.h"
#include "stations/queries/UsageQueries.h"

#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace norvel {

QToolButton* NewRegisteredStationButton(const QString& name) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setText("▼");
    button->setToolTip("利用駅一覧");
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

std::optional<QString> ChooseRegisteredStation(const TStationData& data, QLineEdit& input) {
    QMenu menu(&input);
    menu.setObjectName("StBtnListBox");
    for (const TRegisteredStation& station : ListRegisteredStations(data.Database())) {
        QAction* action = menu.addAction(station.Caption());
        action->setData(station.Name);
    }
    if (menu.isEmpty())
        return std::nullopt;
    menu.setMinimumWidth(input.width());
    const QAction* chosen = menu.exec(input.mapToGlobal(QPoint(0, input.height())));
    if (!chosen)
        return std::nullopt;
    return chosen->data().toString();
}

} // namespace norvel
