#pragma once

#include <QDate>
#include <QStringList>

namespace norvel {

class TForecastLoader;
class TOnlineMode;
class TOpener;
class TServerSession;
class TSettingsStore;
class TStationData;

/// What the result pane has to ask of the page that shows it.
class TResultHost {
public:
    virtual ~TResultHost() = default;

    /// The date of the route inputs, which stands in for one that a reply lacks.
    virtual QDate PickerDate() const = 0;
    /// Adds line codes to the lines-to-avoid condition; false when it has no room for them.
    virtual bool AddAvoidedLines(const QStringList& lineCodes) = 0;
};

/// The program's objects that the pane and its windows use. They must outlive the pane.
struct TResultServices {
    const TStationData& Stations;
    TSettingsStore& Settings;
    const TServerSession& Session;
    TOnlineMode& Online;
    const TForecastLoader& DestinationForecast; ///< the request runner's
    const TOpener& Opener;
    TResultHost& Host;
};

} // namespace norvel
