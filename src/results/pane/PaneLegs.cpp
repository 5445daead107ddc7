#include "foundation/model/RouteRoutines.h"
#include "results/pane/PaneBuilder.h"
#include "results/route/Disruption.h"
#include "results/route/LegRules.h"
#include "results/route/RouteTexts.h"

#include <algorithm>

namespace norvel {
namespace {

constexpr int kButtonLeft = 135;
constexpr int kLabelLeft = 172;
constexpr int kLabelMargin = 10;
constexpr int kLeastLabelWidth = 120;
/// How many trains before and after the leg's own a train timetable shows.
constexpr int kNeighbourTrains = 10;

constexpr unsigned kRideTimeColor = 0x333333;
constexpr unsigned kLineNameColor = 0x111111;
constexpr unsigned kLinkColor = 0x000080;

constexpr char kTrainHint[] = "列車時刻表を開く、指定して再検索できます";
constexpr char kBusHint[] = "バスの時刻表を開く、指定して再検索できます";
constexpr char kMapHint[] = "連携地図ソフトで地図を表示します";

bool OpensMap(const TLegLink& link) {
    return link.Target == TLegLink::TTarget::OutsideMap;
}

} // namespace

int LeastLabelScreenWidth(int percent) {
    const auto scaled = [percent](int length) { return length * percent / 100; };
    return scaled(kLabelLeft) + scaled(kLeastLabelWidth) + scaled(kLabelMargin);
}

void TPaneBuilder::AddLeg(int index) {
    const TLine& leg = legs_[index];
    AddLegRow(index, IsConnectingWalk(legs_, index) ? kConnectingWalkName : leg.LineName);
    if (LegHasFareBand(legs_, index))
        AddFareBand(LegTop(), LegHeight());
    AddFareLabel(index);
    if (options_.PassMode && leg.CommuterSectionInfo)
        AddCommuterSection(index);
    AddChargeComboBox(index);
    AddDurationLabel(leg);
}

void TPaneBuilder::AddLegRow(int index, const QString& name) {
    const TLine& leg = legs_[index];
    const std::optional<TLegLink> link = LinkOf(leg);
    AddMeansIcon(leg, link);
    if (HasDisruption(route_, leg)) {
        const QSize size = metrics_.PictureSize("bikkuri_enable.bmp", options_.Percent);
        layout_.Controls.push_back({{QPoint(S(kButtonLeft), LegTop() + S(6)), size}, TDisruptionButton{index}});
    }
    AddAirSeatButton(index);
    AddLineNameLabel(leg, name, link);
}

std::optional<TLegLink> TPaneBuilder::LinkOf(const TLine& leg) const {
    TLegLink link;
    if (IsWalk(leg) || IsMove(leg)) {
        link = {TLegLink::TTarget::OutsideMap, leg.GroupId, {}};
    } else if (!route_.PreviousNextTrainKey.isEmpty()) {
        link.LinkKey = BuildTimetableLinkKey(leg.ExtTimetableLink.Key, 0, 0, kNeighbourTrains, kNeighbourTrains);
        link.LinkMessage = leg.ExtTimetableLink.Link;
        link.Bus = leg.IsBus();
    }
    return link.LinkKey.isEmpty() ? std::nullopt : std::optional(link);
}

void TPaneBuilder::AddMeansIcon(const TLine& leg, const std::optional<TLegLink>& link) {
    QString picture;
    if (IsMove(leg))
        picture = GetRailKindBitmap(context_.Folders, leg.LineName);
    else if (leg.RailKind != kWalkName)
        picture = RailKindPicture(leg.RailKind);

    TPaneItem& icon = AddPicture({S(11) + S(97), LegTop() + S(3)}, picture.isEmpty() ? "walk.bmp" : picture);
    icon.Link = link;
    if (link)
        icon.Hint = OpensMap(*link) ? kMapHint : link->Bus ? kBusHint : kTrainHint;
}

void TPaneBuilder::AddLineNameLabel(const TLine& leg, const QString& name, const std::optional<TLegLink>& link) {
    QString text = WithKind(name, leg);
    if (!leg.BoundFor.isEmpty())
        text += ' ' + leg.BoundFor + " 行";
    TPaneFont font = LargeFont();
    font.Underline = link.has_value();

    // A label longer than the screen shows wraps, and its leg grows by the lines it adds.
    QRect bounds(S(kLabelLeft), LegTop() + S(7), metrics_.TextSize(text, font).width(), S(16));
    const int room = std::max(S(kLeastLabelWidth), options_.VisibleWidth - S(kLabelLeft) - S(kLabelMargin));
    const bool wraps = options_.VisibleWidth > 0 && bounds.width() > room;
    if (wraps) {
        bounds.setSize(metrics_.TextSize(text, font, room).expandedTo({0, S(16)}));
        legExtra_ = bounds.height() - S(16);
    }
    TPaneItem& label = AddText(bounds, text, font, link ? kLinkColor : kLineNameColor);
    if (wraps)
        label.TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    label.Link = link;
    label.Hint = leg.SectionNickname;
    if (link && OpensMap(*link))
        label.Hint = kMapHint;
    else if (link)
        label.Hint += (label.Hint.isEmpty() ? "" : "\n") + QString(link->Bus ? kBusHint : kTrainHint);
    layout_.RouteWidth = std::max(layout_.RouteWidth, bounds.left() + bounds.width() + S(kLabelMargin));
}

void TPaneBuilder::AddAirSeatButton(int index) {
    QString name = LookupAirlineImage(airlines_, legs_[index].LineName);
    if (name.isEmpty())
        return;
    const bool hasPictures = ResolveAirlineButtonImage(context_.Folders, name);
    const QSize size = hasPictures ? metrics_.PictureSize(name + "_enable.bmp", options_.Percent) : QSize(S(34), S(22));
    layout_.Controls.push_back(
        {{QPoint(S(kButtonLeft), LegTop() + S(3)), size}, TSeatInquiryButton{index, name, hasPictures}});
}

void TPaneBuilder::AddDurationLabel(const TLine& leg) {
    const QRect bounds(S(97) - S(80), LegTop() + S(7) + 3, S(80), S(16));
    AddText(bounds, "[ " + RideTimeText(leg) + " ]", MediumFont(), kRideTimeColor).TextFlags =
        Qt::AlignRight | Qt::AlignTop;
}

} // namespace norvel
