#include "tickboard/ui/RegisteredStationDrop.h"

#include "stations/ui/Fillers.h"
#include "stations/ui/StationEdit.h"

#include <QListWidget>

namespace norvel {

void ToggleRegisteredStationDrop(QListWidget& list, const QWidget& button, TStationEdit& edit,
                                 const TDatabase& database) {
    if (list.isVisible()) {
        list.hide();
        return;
    }
    edit.HideCandidates();
    FillRegisteredStationList(list, database);
    list.move(button.mapToGlobal(QPoint(button.width(), 0)));
    list.show();
    list.setFocus();
}

QString NameOfRegisteredItem(const QString& item) {
    return item.section(' ', 0, 0);
}

} // namespace norvel
