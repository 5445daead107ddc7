#pragma once

#include "foundation/collections/ClassHashTables.h"
#include "maps/linemap/RouteTrace.h"
#include "maps/ui/linemap/LineMapServices.h"
#include "platform/Files.h"

#include <QWidget>

#include <optional>

namespace norvel {

class TAreaChooser;
class TLinePicture;
class TMapListPanel;
class TMapToolPanel;
struct TFolders;

/// The line map with its tools, the areas and the two lists. It shows either any area, or one found route.
class TFrameLineMap : public QWidget {
    Q_OBJECT
public:
    explicit TFrameLineMap(const TLineMapServices& services, QWidget* parent = nullptr);

    /// Opens the ordinary view as SaveView left it.
    void RestoreView();
    TWriteResult SaveView() const;
    /// Opens the view of a route at its first station. False, after telling the user, when no area has any of them.
    bool SetupRouteView(TRouteTrace route, int percent);
    /// Leaves the frame empty until one of the two is opened again.
    void FreePicture();
    /// Reads the files again and keeps the view, without any message.
    void ReloadAfterDataUpdate();

    /// Centres on the station, in whichever area it is; tells the user when it is in none.
    void GoToStation(const QString& code);
    /// Puts the routes through the station into the line list.
    void ListStationLines(const QString& code);
    void RefreshHomeButtons();

    const QString& GetAreaKey() const { return areaKey_; }
    int Magnification() const;
    TLinePicture& Picture() const { return *picture_; }

signals:
    void StationDblClicked(const QString& code);

protected:
    bool event(QEvent* event) override;

private:
    QWidget* NewRightColumn();
    void ConnectPicture();
    void ConnectLists();
    const TFolders& Folders() const;
    QString DataPath(const QString& areaKey) const;
    QString AreaOf(const QString& station) const;

    void LoadAreas(const QString& wantedKey);
    QStringList RouteAreas() const;
    void SelectArea(const QString& key);
    void FillKindCombo();
    bool LoadAreaPicture(QPoint offset = {});
    void ShowFirstRouteStation();
    void AreaButtonClick(const QString& key);
    bool GoToStationInArea(const QString& key, const QString& code);
    void GoHome(int slot);
    void PopUpStationMenu(const QString& code, QPoint screenPosition);
    void ShowError(const QString& text) const;

    const TLineMapServices& services_;
    TLinePicture* picture_;
    TMapToolPanel* tools_;
    TAreaChooser* chooser_;
    TMapListPanel* lineList_;
    TMapListPanel* stationList_;

    bool open_ = false;
    bool quiet_ = false;
    std::optional<TRouteTrace> route_;
    TStrHashTable areas_;
    QStringList availableAreas_; ///< keys
    QString areaKey_;
    int jrMask_ = 0;
};

} // namespace norvel
