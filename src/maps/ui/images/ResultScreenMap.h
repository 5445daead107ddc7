#pragma once

#include "maps/images/MapFiles.h"

#include <QDialog>

class QTextBrowser;

namespace norvel {

class TFrameMapAPI;
class TImageBtn;

/// The window "Norvel地図": a station's maps in three sizes, or the map of a start or goal place beside its text.
class TfrmResultScreenMap : public QDialog {
    Q_OBJECT
public:
    /// `maps` are the three of a station at `position`, or the one of a place.
    TfrmResultScreenMap(std::vector<TMapFile> maps, std::optional<TLatLong> position, QWidget* parent = nullptr);

    /// Whether all the images have been fetched.
    bool MapFilesReady() const;

private:
    TImageBtn* AddButton(const char* name, const QString& pictures, const QString& hint);
    void AddSizeButtons();
    void ShowStationMap(int size, std::optional<TLatLong> centre);
    void ShowPlaceMap();

    std::vector<TMapFile> maps_;
    TFrameMapAPI* frame_;
    QTextBrowser* guide_;
};

} // namespace norvel
