#pragma once

#include "foundation/tables/PictureNames.h"
#include "results/pane/PaneLayout.h"

namespace norvel {

/// Lays out one route from top to bottom, for LayOutRoute. PaneBuilder.cpp holds the frame and the station rows,
/// PaneLegs.cpp the leg rows, and PaneFares.cpp the fare column and the commuter pass.
class TPaneBuilder {
public:
    TPaneBuilder(const TResultContext& context, const TTrainDoc& document, int routeIndex, const TPaneOptions& options,
                 const TPaneMetrics& metrics);

    TPaneLayout Build() &&;

private:
    using TKind = TPaneItem::TKind;
    using TLayer = TPaneItem::TLayer;

    /// A length of the design at the user's scale, rounded down.
    int S(int length) const { return length * options_.Percent / 100; }
    int RowHeight() const { return S(30); }
    int LegHeight() const { return S(29) + legExtra_; }
    int LegTop() const { return top_ + RowHeight(); }
    int MarkerTop() const { return top_ + RowHeight() / 2 - S(14) / 2; }
    TPaneFont Font(int points, bool bold = false) const { return {(S(points) * 4 + 1) / 3, bold}; }
    TPaneFont LargeFont(bool bold = false) const { return Font(10, bold); }
    TPaneFont MediumFont(bool bold = false) const { return Font(8, bold); }
    TPaneFont SmallFont() const { return Font(7); }
    void NextRow() {
        top_ += RowHeight() + LegHeight();
        legExtra_ = 0;
    }

    TPaneItem& AddText(const QRect& bounds, const QString& text, const TPaneFont& font, unsigned color);
    TPaneItem& AddPicture(const QPoint& position, const QString& name);
    void AddBanners();
    void AddBanner(const QString& text, int height);
    void Finish();

    void AddDepartureRow(int index);
    void AddArrivalRow();
    void AddStationRow(const TStation& station);
    void AddStationMarker(const QString& picture, bool onPass, const QString& hint = {});
    void AddLineSegment(const TLine& leg);
    void AddTimeLabel(int top, const TStationPoint& point, bool isArrival);
    void AddTransferTimeButton(const TLine& leg);
    void AddPrevNextButtons(TResearchKind previous, TResearchKind next);

    void AddLeg(int index);
    void AddLegRow(int index, const QString& name);
    std::optional<TLegLink> LinkOf(const TLine& leg) const;
    void AddMeansIcon(const TLine& leg, const std::optional<TLegLink>& link);
    void AddLineNameLabel(const TLine& leg, const QString& name, const std::optional<TLegLink>& link);
    void AddAirSeatButton(int index);
    void AddDurationLabel(const TLine& leg);

    void AddFareBand(int top, int height);
    void AddStationBand(int index);
    void AddFareLabel(int index);
    void AddChargeComboBox(int index);
    void AddCommuterSection(int index);
    TPaneItem CommuterMark(const QRect& bounds, const QString& text) const;

    const TResultContext& context_;
    const TPaneOptions& options_;
    const TPaneMetrics& metrics_;
    const TRoute& route_;
    const TLineList& legs_;
    TStationInfoCollector stations_;
    std::vector<TAirline> airlines_; ///< empty when there is no reservation page

    TPaneLayout layout_;
    std::vector<TPaneItem> fareItems_; ///< relative to the fare column, whose place is known only at the end
    int top_ = 0;                      ///< of the current station row
    int legExtra_ = 0;                 ///< the height that the lines of a wrapped label add to the current leg
    int segmentStart_ = 0;
    QDate latestDate_;
    QDate searchDate_;
    QDate shownDate_; ///< of the time labels of the current row, to be told beside its station's name
    QString lastFareGroup_;
};

} // namespace norvel
