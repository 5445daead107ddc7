#pragma once

#include "maps/ui/linemap/LineMapServices.h"

#include <QMenu>

namespace norvel {

/// The name of the home slot's station, or "なし".
QString HomeCaption(const TLineMapServices& services, int slot);

/// The popup menu of one station on the line map.
class TStationMenu : public QMenu {
    Q_OBJECT
public:
    TStationMenu(const TLineMapServices& services, const QString& code, QWidget* parent);

signals:
    /// The station is to become this home.
    void HomeChosen(int slot);

private:
    QAction* AddItem(QMenu* menu, const QString& name, const QString& caption, std::function<void()> run);
    void AddTarget(QMenu* menu, const QString& name, const QString& caption, TStationTarget target);
    QMenu* AddSubMenu(const char* name, const QString& caption);
    void AddSpotMenu();
    void OpenWeather() const;

    const TLineMapServices& services_;
    QString code_;
};

} // namespace norvel
