#pragma once

#include <QObject>
#include <QTime>

#include <memory>

namespace norvel {

class TBusSearchForm;
class TNorvel90C971B8Main;
struct TMainContext;

/// Joins routes with buses and flights: a station of a route opens the bus windows, and an airport of a flight
/// presets the route search.
class TBusAirLinks : public QObject {
public:
    TBusAirLinks(TMainContext& context, TNorvel90C971B8Main& window);
    ~TBusAirLinks() override;

    /// Null until a station first asked for its buses.
    TBusSearchForm* SearchForm() const { return searchForm_.get(); }
    /// The buses of a station chosen outside a route, as on the line map: at the date and hour of the route inputs.
    void OpenBusWindowForStation(const QString& stationCode);

private:
    void OpenBusWindow(const QString& busKey);
    void PresetRouteSearch(const QString& stationCode, QTime time, bool departure);

    TMainContext& context_;
    TNorvel90C971B8Main& window_;
    std::unique_ptr<TBusSearchForm> searchForm_;
};

} // namespace norvel
