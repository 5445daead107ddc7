#include "foundation/model/RouteRoutines.h"
#include "foundation/text/Numbers.h"
#include "results/pane/PaneBuilder.h"
#include "results/route/LegRules.h"

namespace norvel {
namespace {

constexpr int kBandWidth = 130;

constexpr unsigned kBandColor = 0xF3FFFF;
constexpr unsigned kFareGroundColor = 0xF9F9F9;
constexpr unsigned kFareColor = 0x111111;
constexpr unsigned kPassColor = 0x008000;

} // namespace

void TPaneBuilder::AddFareBand(int top, int height) {
    fareItems_.push_back({.Layer = TLayer::Ground, .Bounds = {0, top, S(kBandWidth), height}, .Color = kBandColor});
}

/// The band beside the station where the leg begins; it has a gap where a new fare section starts.
void TPaneBuilder::AddStationBand(int index) {
    if (index > 0 && GetStationBand(legs_, index, options_.PassMode) == TStationBand::Split) {
        const int half = RowHeight() / 2;
        AddFareBand(top_, half - 2);
        AddFareBand(top_ + half + 2, half - 1);
    } else if (index > 0 || CarriesFare(legs_[index])) {
        AddFareBand(top_, RowHeight());
    }
}

void TPaneBuilder::AddFareLabel(int index) {
    const auto groupFare = options_.PassMode ? GetGroupExceptCommuterBasicFare : GetGroupBasicFare;
    const std::optional<int> fare = ParseInt(groupFare(legs_[index], legs_, index, lastFareGroup_));
    if (!fare)
        return;
    const QString text = FormatMoney(*fare) + " 円";
    const QSize size(metrics_.TextSize(text, LargeFont()).width(), S(16));
    const QRect bounds(QPoint(S(108) - size.width(), LegTop() + S(10) + 2 - size.height()), size);
    fareItems_.push_back({.Bounds = bounds, .Color = kFareGroundColor});
    fareItems_.push_back(
        {.Kind = TKind::Text, .Bounds = bounds, .Text = text, .Color = kFareColor, .Font = LargeFont()});
}

void TPaneBuilder::AddChargeComboBox(int index) {
    const TChargeInfoList* charges = GetShownCharges(legs_, index, options_.PassMode);
    if (!charges)
        return;
    layout_.Controls.push_back({{0, LegTop() + S(12), S(kBandWidth), MediumFont().PixelSize + 8},
                                TChargeChooser{index, BuildChargeOptions(*charges), DefaultChargeIndex(*charges)}});
}

/// Marks the part of the leg that the pass covers; a boundary inside the leg gets a station row,
/// below which the leg's row is repeated.
void TPaneBuilder::AddCommuterSection(int index) {
    const TLine& leg = legs_[index];
    std::optional<int> markedTop;
    const auto markLegRow = [&] {
        if (std::exchange(markedTop, LegTop()) != LegTop())
            fareItems_.push_back(CommuterMark({0, LegTop(), S(24), S(24)}, "定期\n区間"));
    };
    const auto insertRow = [&](const TCommuterStation& boundary) {
        NextRow();
        AddStationMarker("pain_norikae_no.bmp", true);
        AddStationRow(boundary);
        stations_.AddPassBoundary(leg, boundary);
        AddLegRow(index, leg.LineName);
        AddFareBand(top_, RowHeight() + LegHeight());
    };

    if (leg.CommuterSectionInfo->IsEmpty())
        markLegRow();
    for (const TCommuterStation& boundary : *leg.CommuterSectionInfo) {
        const bool inside = IsInsideLeg(boundary, leg);
        if (inside && boundary.IsFrom)
            insertRow(boundary);
        markLegRow();
        if (inside && !boundary.IsFrom)
            insertRow(boundary);
    }
}

TPaneItem TPaneBuilder::CommuterMark(const QRect& bounds, const QString& text) const {
    return {.Kind = TKind::PassMark,
            .Layer = TLayer::Mark,
            .Bounds = bounds,
            .Text = text,
            .Color = kPassColor,
            .Font = SmallFont(),
            .TextFlags = Qt::AlignCenter};
}

} // namespace norvel
