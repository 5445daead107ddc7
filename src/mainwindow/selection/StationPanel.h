#pragma once

#include <QObject>
#include <QPointer>

namespace norvel {

class TLandmarkPanel;
class TLmListForm;
class TNorvel90C971B8Main;
class TPassCheckForm;
class TPassForm;
class TRegisteredStationPanel;
class TSearchPalletForm;
class TStationForm;
class TStationRegForm;
class TStationSetPanel;
struct TMainContext;
struct TStationSetRow;

/// The lists of "駅をえらぶ" (registered stations, station sets, landmarks), their editors, and the commuter-pass
/// section of the transfer page. It puts what the user picks into the pages.
class TStationPanel : public QObject {
    Q_OBJECT

public:
    TStationPanel(TMainContext& context, TNorvel90C971B8Main& window);
    ~TStationPanel() override;

    /// The local data is loaded: the lists fill.
    void StartupFinished();

    void EditRegisteredStation(const QString& stationName);
    void EditStationSets();
    void EditLandmarks();
    /// The route result's commuter-pass section, and the one registered now.
    void RegisterPassSection();
    void CheckPassSection();
    /// The palette that finds the stations around a place chosen in an outside map program.
    void SearchByAddress();

private:
    void ApplyStationSet(const TStationSetRow& set);
    void FollowCurrentField();

    TMainContext& context_;
    TNorvel90C971B8Main& window_;
    TRegisteredStationPanel* registered_;
    TStationSetPanel* sets_;
    TLandmarkPanel* landmarks_;
    QPointer<TStationRegForm> stationReg_;
    QPointer<TStationForm> stationSets_;
    QPointer<TLmListForm> landmarkForm_;
    QPointer<TPassForm> pass_;
    QPointer<TPassCheckForm> passCheck_;
    QPointer<TSearchPalletForm> palette_;
};

} // namespace norvel
