#pragma once

#include "maps/linemap/AreaMap.h"
#include "maps/linemap/LineMapSettings.h"

#include <QTimer>

#include <array>

class QComboBox;
class QLayout;

namespace norvel {

class TImageBtn;
class TLinePicture;
class TStationData;
class TStationEdit;

/// The tools that float on the line map: arrow pad, station search, kind filter, magnification and home buttons.
/// They scroll, zoom and filter the picture themselves.
class TMapToolPanel : public QObject {
    Q_OBJECT
public:
    TMapToolPanel(const TStationData& stations, TLinePicture& picture);

    TStationEdit& SearchEdit() const { return *search_; }
    void SetHome(int slot, const QString& caption, bool enabled);

    /// Selects the entry for all kinds.
    void FillKindCombo(const std::vector<TRouteKind>& kinds);
    int GetKindMaskValue() const;

    int Magnification() const { return percent_; }
    /// Shows the magnification without applying it. False for one that has no picture and so is no step.
    bool LoadScaleImage(int percent);

signals:
    void HomeClicked(int slot);
    /// A magnification button was clicked while the picture has no area.
    void ReloadWanted();

private:
    QLayout* NewArrowPad();
    QLayout* NewHomeButtons();
    QLayout* NewScaleButtons();
    void ApplyScale(int percent);
    void FollowSelection();

    TLinePicture& picture_;
    TStationEdit* search_;
    QComboBox* kinds_;
    TImageBtn* scale_;
    std::array<TImageBtn*, kHomeCount> homes_{};
    int percent_ = 100;
    QTimer cursorTimer_;
    QPoint scrollStep_;
};

} // namespace norvel
