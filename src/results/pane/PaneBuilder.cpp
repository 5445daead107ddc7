#include "results/pane/PaneBuilder.h"

#include "results/route/LegRules.h"
#include "results/route/RouteTexts.h"
#include "stations/StationData.h"
#include "stations/queries/LinkQueries.h"

#include <algorithm>

namespace norvel {
namespace {

constexpr int kPaneWidth = 450;
constexpr int kFareColumnWidth = 130;
constexpr int kTownIconRoom = 36;
constexpr int kMarkerLeft = 97;
constexpr int kButtonLeft = 73;
constexpr int kNameLeft = 147;

constexpr unsigned kBannerColor = 0xFF0000;
constexpr unsigned kNameColor = 0x333333;
constexpr unsigned kDepartureColor = 0x990033;
constexpr unsigned kNextDayDepartureColor = 0xE54D00;
constexpr unsigned kArrivalColor = 0x000099;
constexpr unsigned kNextDayArrivalColor = 0x9900E5;

QString TimeLabelText(const TTime& time, bool isArrival) {
    return (time.Type == u"estimate" ? "△" : "　 ") + time.Hour.rightJustified(2) + ':' + time.Minute +
           (isArrival ? "着" : "発");
}

} // namespace

TPaneLayout LayOutRoute(const TResultContext& context, const TTrainDoc& document, int routeIndex,
                        const TPaneOptions& options, const TPaneMetrics& metrics) {
    return TPaneBuilder(context, document, routeIndex, options, metrics).Build();
}

TPaneBuilder::TPaneBuilder(const TResultContext& context, const TTrainDoc& document, int routeIndex,
                           const TPaneOptions& options, const TPaneMetrics& metrics)
    : context_(context), options_(options), metrics_(metrics), route_(document.RouteList->GetItem(routeIndex)),
      legs_(*route_.LineList), stations_(*document.Condition, options.PickerDate),
      latestDate_(ToQDate(*document.Condition->Date)), searchDate_(latestDate_) {
    // Only whether the table has the link matters here, not where it leads.
    if (!GetReserveLinkUrl(context.Stations.Database(), TEndpoints()).isEmpty())
        airlines_ = ListAirlineImages(context.Stations.Database());
    if (!legs_.IsEmpty()) {
        const QDate departure = ToQDate(legs_.First().StationFrom->Date);
        if (departure.isValid() && (departure < latestDate_ || !latestDate_.isValid()))
            latestDate_ = departure;
    }
}

TPaneLayout TPaneBuilder::Build() && {
    layout_.Percent = options_.Percent;
    layout_.RouteWidth = S(kPaneWidth);
    layout_.MediumFont = MediumFont();
    layout_.SmallFont = SmallFont();

    AddBanners();
    for (int index = 0; index < legs_.GetCount(); ++index) {
        AddDepartureRow(index);
        AddLeg(index);
        NextRow();
    }
    if (!legs_.IsEmpty())
        AddArrivalRow();
    Finish();
    return std::move(layout_);
}

TPaneItem& TPaneBuilder::AddText(const QRect& bounds, const QString& text, const TPaneFont& font, unsigned color) {
    return layout_.Items.emplace_back(
        TPaneItem{.Kind = TKind::Text, .Bounds = bounds, .Text = text, .Color = color, .Font = font});
}

TPaneItem& TPaneBuilder::AddPicture(const QPoint& position, const QString& name) {
    const QRect bounds(position, metrics_.PictureSize(name, options_.Percent));
    return layout_.Items.emplace_back(
        TPaneItem{.Kind = TKind::Picture, .Layer = TLayer::Marker, .Bounds = bounds, .Text = name});
}

void TPaneBuilder::AddBanners() {
    const QString notice = options_.PassMode ? PassNotice(route_) : QString();
    if (!notice.isEmpty())
        AddBanner(notice, LegHeight());
    if (IsSubRoute(route_))
        AddBanner(route_.SuggestInfo->Guide->CommentLong, notice.isEmpty() ? LegHeight() : LegHeight() - S(10));
}

void TPaneBuilder::AddBanner(const QString& text, int height) {
    const TPaneFont font = MediumFont(true);
    const int width = S(kPaneWidth) - S(10);
    if (metrics_.TextSize(text, font).width() > width)
        height = S(5) + metrics_.TextSize(text, font, width).height();
    AddText({S(5), top_, width, height}, text, font, kBannerColor).TextFlags |= Qt::TextWordWrap;
    top_ += height;
}

/// Stretches the station rows to the final width and puts the fare column beside them.
void TPaneBuilder::Finish() {
    const int width = layout_.RouteWidth;
    const auto addBox = [&](int top) {
        const QRect bounds(0, top, width, RowHeight());
        layout_.Items.push_back({.Layer = TLayer::Ground, .Bounds = bounds, .Color = kStationRowColor});
        return bounds;
    };
    for (TStationRow& row : layout_.Rows) {
        row.Bounds = addBox(row.Bounds.top());
        row.TownIcon = {width - S(kTownIconRoom), row.Bounds.top() + S(5)};
    }
    if (legs_.IsEmpty()) {
        addBox(top_);
        NextRow();
        addBox(top_);
    }

    for (TPaneItem& item : fareItems_) {
        item.Bounds.translate(width, 0);
        layout_.Items.push_back(std::move(item));
    }
    for (TPaneControl& control : layout_.Controls) {
        if (std::holds_alternative<TChargeChooser>(control.What))
            control.Bounds.translate(width, 0);
    }
    std::ranges::stable_sort(layout_.Items, {}, &TPaneItem::Layer);
    layout_.Size = {width + S(kFareColumnWidth), top_ + RowHeight()};
    layout_.StationInfoTable = stations_.Table();
}

/// The station where the leg begins, with the arrival of the leg before it.
void TPaneBuilder::AddDepartureRow(int index) {
    const TLine& leg = legs_[index];
    QString transferText;
    if (index == 0) {
        AddTimeLabel(top_ + S(17) - 8, *leg.StationFrom, false);
        AddStationMarker("pain_start.bmp", PassBeginsAtDeparture(leg));
        AddPrevNextButtons(TResearchKind::PreviousDeparture, TResearchKind::NextDeparture);
    } else {
        const bool changes = StartsNewRide(legs_, index);
        if (changes) {
            AddTimeLabel(top_, *legs_[index - 1].StationTo, true);
            AddTimeLabel(top_ + S(17), *leg.StationFrom, false);
            transferText = FormatTransferTimes(legs_, index);
        }
        if (changes && leg.ChangeTimeList)
            AddTransferTimeButton(leg);
        AddLineSegment(legs_[index - 1]);
        AddStationMarker(changes ? "pain_norikae_yes.bmp" : "pain_norikae_no.bmp", IsPassStation(legs_, index),
                         transferText);
    }
    segmentStart_ = MarkerTop() + 1;
    AddStationBand(index);
    AddStationRow(*leg.StationFrom);
    stations_.AddDeparture(legs_, index, transferText);
}

void TPaneBuilder::AddArrivalRow() {
    const TLine& leg = legs_.Last();
    AddTimeLabel(top_ + S(3) + 8, *leg.StationTo, true);
    AddPrevNextButtons(TResearchKind::PreviousArrival, TResearchKind::NextArrival);
    AddLineSegment(leg);
    AddStationMarker("pain_arrive.bmp", PassEndsAtArrival(leg));
    if (CarriesFare(leg))
        AddFareBand(top_, RowHeight());
    AddStationRow(*leg.StationTo);
    stations_.AddArrival(leg);
}

void TPaneBuilder::AddStationRow(const TStation& station) {
    layout_.Rows.push_back({{0, top_, 0, RowHeight()}, station.Code, {}});

    const QString& name = station.StationName;
    const TPaneFont font = LargeFont(true);
    const QRect bounds(S(kNameLeft), top_ + S(7), metrics_.TextSize(name, font).width(), S(16));
    const QString reading = context_.Stations.Stations().GetStationReading(name);
    AddText(bounds, name, font, kNameColor).Hint =
        reading.isEmpty() ? context_.Stations.Landmarks().GetLandmarkReading(name) : reading;
    layout_.RouteWidth = std::max(layout_.RouteWidth, bounds.left() + bounds.width() + S(kTownIconRoom));
    if (shownDate_.isValid()) {
        const QString note = DateChangeNote(std::exchange(shownDate_, {}));
        const TPaneFont small = MediumFont(true);
        const QRect at(bounds.right() + 1 + S(4), top_ + S(9), metrics_.TextSize(note, small).width(), S(12) + 2);
        AddText(at, note, small, kNextDayDepartureColor).Hint = "日付が変わりました。";
        layout_.RouteWidth = std::max(layout_.RouteWidth, at.right() + 1 + S(kTownIconRoom));
    }

    if (station.Code == kStartPlaceCode || station.Code == kGoalPlaceCode) {
        QRect& icon = AddPicture({0, top_ + S(7)}, "landmark.bmp").Bounds;
        icon.moveLeft(S(kNameLeft) - S(5) - icon.width());
    }
}

void TPaneBuilder::AddStationMarker(const QString& picture, bool onPass, const QString& hint) {
    TPaneItem& marker = AddPicture({S(kMarkerLeft), MarkerTop()}, picture);
    marker.Hint = hint;
    if (!options_.PassMode || !onPass)
        return;
    const QSize size = marker.Bounds.size();
    const QPoint centre = marker.Bounds.topLeft() + QPoint(size.width() / 2, size.height() - size.height() / 2);
    layout_.Items.push_back(CommuterMark({centre, QSize(S(24), S(13))}, "定期"));
}

/// The leg's line from the marker above down to the marker of the current row.
void TPaneBuilder::AddLineSegment(const TLine& leg) {
    const QRect bounds(S(4) + S(kMarkerLeft), segmentStart_, S(6), MarkerTop() - segmentStart_ + 1);
    layout_.Items.push_back({.Bounds = bounds, .Color = LegColor(context_, leg).toUInt(nullptr, 16)});
}

void TPaneBuilder::AddTimeLabel(int top, const TStationPoint& point, bool isArrival) {
    const QDate date = ToQDate(point.Date);
    const bool newDay = date.isValid() && latestDate_.isValid() && date > latestDate_;
    if (newDay)
        latestDate_ = date;

    const unsigned color = isArrival ? (newDay ? kNextDayArrivalColor : kArrivalColor)
                                     : (newDay ? kNextDayDepartureColor : kDepartureColor);
    TPaneItem& label =
        AddText({0, top, S(65), S(12) + 2}, TimeLabelText(*point.Time, isArrival), MediumFont(true), color);
    label.TextFlags = Qt::AlignRight | Qt::AlignVCenter;
    label.Hint = (newDay ? "日付が変わりました。" : "") + date.toString("yyyy/MM/dd");
    // The row where the day changes tells the date, and so does the start on another day than the search's.
    const bool away = !isArrival && legs_.GetCount() > 0 && &point == &*legs_.First().StationFrom && date.isValid() &&
                      searchDate_.isValid() && date != searchDate_;
    if (newDay || away)
        shownDate_ = date;
}

void TPaneBuilder::AddTransferTimeButton(const TLine& leg) {
    const int left = S(kButtonLeft) - 6;
    const int width = std::min(S(30), S(kMarkerLeft) - left); // keeps clear of the marker
    layout_.Controls.push_back({{left, top_ + S(1), width, S(28)}, TTransferTime::Of(leg)});
}

void TPaneBuilder::AddPrevNextButtons(TResearchKind previous, TResearchKind next) {
    if (route_.PreviousNextTrainKey.isEmpty())
        return;
    layout_.Controls.push_back({{S(kButtonLeft), top_ + S(1), S(14), S(16)}, previous});
    // Cut off at the end of the row, so that the button's colour does not spill onto the white below.
    layout_.Controls.push_back({{S(kButtonLeft), top_ + S(17), S(14), RowHeight() - S(17)}, next});
}

} // namespace norvel
