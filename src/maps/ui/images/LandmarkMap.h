#pragma once

#include "maps/images/MapReqControl.h"
#include "stations/ui/LandmarkMapPane.h"

#include <array>

namespace norvel {

class TFrameMapAPI;
class TImageBtn;

/// The landmark editor's map: the position's maps from the server in three sizes, with the landmark's marker.
class TLandmarkMap : public TLandmarkMapPane {
    Q_OBJECT

public:
    TLandmarkMap(const TFolders& folders, TServerSession& session, const TClock& clock, QWidget* parent = nullptr);

    void ResetMap() override;
    void ShowPosition(TLatLong position) override;
    void ReleaseMap() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceScaleButtons();
    void MapsArrived();
    void ShowMapScale(int size, std::optional<TLatLong> centre);
    bool FilesExist() const;

    const TFolders folders_;
    TMapReqControl requests_;
    TFrameMapAPI* frame_;
    std::array<TImageBtn*, kMapSizeCount> scales_{};
    TLatLong position_;
};

} // namespace norvel
