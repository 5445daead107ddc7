#include "results/transit/TransitLayout.h"

#include "foundation/model/RouteRoutines.h"
#include "foundation/text/Numbers.h"
#include "results/route/Charges.h"
#include "results/route/LegParts.h"
#include "results/route/LegRules.h"
#include "results/route/RouteTexts.h"
#include "stations/StationData.h"

namespace norvel {
namespace {

using TKind = TPaneItem::TKind;
using TLayer = TPaneItem::TLayer;

// Lengths at 100 %.
constexpr int kWidth = 632;
constexpr int kStationHeight = 34;
constexpr int kLegHeight = 24;
constexpr int kStopHeight = 16;
constexpr int kSlantHeight = 13;
constexpr int kSymbolLeft = 136;
constexpr int kSymbolTop = 12;
constexpr int kBarLeft = 140;
constexpr int kStopBarLeft = 150;
constexpr int kNameLeft = 180;
constexpr int kLineNameLeft = 212;
constexpr int kBandLeft = 488;
constexpr int kAmountRight = 589;

constexpr unsigned kWhite = 0xFFFFFF;
constexpr unsigned kBandColor = 0xF3FFFF;
constexpr unsigned kDepartureColor = 0x990033;
constexpr unsigned kArrivalColor = 0x000099;
constexpr unsigned kNameColor = 0x333333;
constexpr unsigned kLegTextColor = 0x111111;
constexpr unsigned kChargeColor = 0xCC0000;
constexpr unsigned kPassColor = 0x008000;

constexpr char kThroughSymbol[] = "pain_norikae_no.bmp";

/// The fare band beside a station.
enum class TBand { None, Full, Split };

QString ChargeIcon(const QString& chargeType) {
    static const QMap<QString, QString> kIcons{
        {"自", "fare_jiyu.bmp"}, {"指", "fare_shitei.bmp"}, {"グ", "fare_green.bmp"}, {"寝", "fare_shindai.bmp"}};
    return kIcons.value(chargeType.left(1));
}

/// Stacks the rows of a route. Vertical positions count from the top of the current row.
class TTransitBuilder {
public:
    TTransitBuilder(const TResultContext& context, const TLineList& legs, bool passMode, int percent,
                    const TPaneMetrics& metrics)
        : context_(context), legs_(legs), passMode_(passMode), percent_(percent), metrics_(metrics) {}

    TTransitLayout Build() && {
        for (int index = 0; index < legs_.GetCount(); ++index) {
            AddDeparture(index);
            AddLeg(index);
        }
        AddArrival(legs_.Last());
        layout_.Drawing.Percent = percent_;
        layout_.Drawing.Size = {S(kWidth), top_};
        std::ranges::stable_sort(layout_.Drawing.Items, {}, &TPaneItem::Layer);
        return std::move(layout_);
    }

private:
    int S(int length) const { return length * percent_ / 100; }
    TPaneFont LargeFont() const { return {S(14), true}; }
    TPaneFont SmallFont(bool bold = false) const { return {S(12), bold}; }
    unsigned Color(const TLine& leg) const { return ParseHex(LegColor(context_, leg)).value_or(0); }

    TPaneItem& Add(TKind kind, TLayer layer, const QRect& bounds, unsigned color = 0, const QString& text = {}) {
        return layout_.Drawing.Items.emplace_back(TPaneItem{
            .Kind = kind, .Layer = layer, .Bounds = bounds.translated(0, top_), .Text = text, .Color = color});
    }

    TPaneItem& AddText(QPoint corner, const QString& text, const TPaneFont& font, unsigned color) {
        TPaneItem& item = Add(TKind::Text, TLayer::Content, {corner, metrics_.TextSize(text, font)}, color, text);
        item.Font = font;
        return item;
    }

    void AddTextEndingAt(QPoint corner, const QString& text, const TPaneFont& font, unsigned color) {
        AddText(corner, text, font, color).Bounds.moveRight(corner.x() - 1);
    }

    QRect AddPicture(QPoint corner, const QString& name) {
        const QRect bounds(corner, metrics_.PictureSize(name, percent_));
        Add(TKind::Picture, TLayer::Marker, bounds, 0, name);
        return bounds;
    }

    void AddPassMark(const QRect& bounds, const QString& text) {
        TPaneItem& mark = Add(TKind::PassMark, TLayer::Mark, bounds, kPassColor, text);
        mark.Font = {S(10)};
        mark.TextFlags = Qt::AlignCenter;
    }

    void AddBar(int left, int top, int bottom, const TLine& leg) {
        Add(TKind::Box, TLayer::Content, {S(left), top, S(kLineBarWidth), bottom - top}, Color(leg));
    }

    void AddBand(int top, int bottom, unsigned color = kBandColor) {
        Add(TKind::Box, TLayer::Ground, {S(kBandLeft), top, S(kWidth) - S(kBandLeft), bottom - top}, color);
    }

    void AddName(int top, const QString& name) {
        AddText({S(kNameLeft), top}, name, LargeFont(), kNameColor).Hint =
            context_.Stations.Stations().GetStationReading(name);
    }

    void AddTime(int top, const TStationPoint& point, bool isArrival) {
        const TTime& time = *point.Time;
        const QString text = (time.Type == u"estimate" ? "△" : "") + time.Hour.rightJustified(2) + ':' + time.Minute +
                             (isArrival ? "着" : "発");
        AddTextEndingAt({S(111), top}, text, SmallFont(true), isArrival ? kArrivalColor : kDepartureColor);
    }

    /// Completes a station row between two legs, either of which may be missing.
    void AddStation(const QString& name, const QString& symbol, bool onPass, TBand band, const TLine* before,
                    const TLine* after) {
        const int height = S(kStationHeight);
        Add(TKind::Box, TLayer::Ground, {0, 0, S(kBandLeft), height}, kStationRowColor);
        AddBand(0, height, band == TBand::None ? kWhite : kBandColor);
        if (band == TBand::Split)
            AddBand(height / 2 - 2, height / 2 + 2, kWhite);
        const QPoint centre = AddPicture({S(kSymbolLeft), S(kSymbolTop)}, symbol).center();
        const int junction = std::max(centre.y(), S(kSymbolTop));
        if (before)
            AddBar(kBarLeft, 0, junction, *before);
        if (after)
            AddBar(kBarLeft, junction, height, *after);
        if (onPass)
            AddPassMark({centre, QSize(S(24), S(13))}, "定期");
        AddName(S(11), name);
        top_ += height;
    }

    void AddDeparture(int index) {
        const TLine& leg = legs_[index];
        const QString& name = leg.StationFrom->StationName;
        if (index == 0) {
            AddTime(S(18) - 8, *leg.StationFrom, false);
            return AddStation(name, "pain_start.bmp", passMode_ && PassBeginsAtDeparture(leg),
                              CarriesFare(leg) ? TBand::Full : TBand::None, nullptr, &leg);
        }
        const bool changes = StartsNewRide(legs_, index);
        if (changes) {
            AddTime(S(6), *legs_[index - 1].StationTo, true);
            AddTime(S(18), *leg.StationFrom, false);
        }
        const bool split = GetStationBand(legs_, index, passMode_) == TStationBand::Split;
        AddStation(name, changes ? "pain_norikae_yes.bmp" : kThroughSymbol, passMode_ && IsPassStation(legs_, index),
                   split ? TBand::Split : TBand::Full, &legs_[index - 1], &leg);
    }

    void AddArrival(const TLine& leg) {
        AddTime(S(6) + 8, *leg.StationTo, true);
        AddStation(leg.StationTo->StationName, "pain_arrive.bmp", passMode_ && PassEndsAtArrival(leg),
                   CarriesFare(leg) ? TBand::Full : TBand::None, &leg, nullptr);
    }

    void AddLeg(int index) {
        const TLine& leg = legs_[index];
        AddDestinationAndFare(index);
        for (const TLegPart& part : SplitLeg(leg, passMode_)) {
            if (part.IsLast())
                AddRideTimeAndCharge(index);
            AddLegRow(index, part);
            if (part.Expanded && IsExpandable(leg, part))
                AddIntermediateStations(leg, part);
            if (!part.IsLast()) {
                AddStation(leg.CommuterSectionInfo->GetItem(part.PassEntry).StationName, kThroughSymbol, true,
                           TBand::Full, &leg, &leg);
            }
        }
    }

    void AddDestinationAndFare(int index) {
        const TLine& leg = legs_[index];
        if (!leg.BoundFor.isEmpty())
            AddTextEndingAt({S(415), S(12)}, leg.BoundFor + " 行", SmallFont(), kLegTextColor);
        const auto groupFare = passMode_ ? GetGroupExceptCommuterBasicFare : GetGroupBasicFare;
        if (const QString fare = groupFare(leg, legs_, index, lastFareGroup_); !fare.isEmpty())
            AddTextEndingAt({S(kAmountRight), 0}, MoneyText(fare) + " 円", SmallFont(), kLegTextColor);
    }

    void AddRideTimeAndCharge(int index) {
        QRect& time = AddText({S(73), 7}, "[ " + RideTimeText(legs_[index]) + " ]", SmallFont(), kLegTextColor).Bounds;
        time.moveRight(std::min(time.right(), S(kSymbolLeft)));
        if (const TChargeInfoList* charges = GetShownCharges(legs_, index, passMode_)) {
            const TChargeInfo& charge = IncludedCharge(*charges);
            AddTextEndingAt({S(kAmountRight), S(12)}, MoneyText(charge.Charge) + " 円", SmallFont(), kChargeColor);
            if (const QString icon = ChargeIcon(charge.ChargeType); !icon.isEmpty())
                AddPicture({S(kAmountRight) + 2, S(12) - 1}, icon);
        }
    }

    void AddLegRow(int index, const TLegPart& part) {
        const TLine& leg = legs_[index];
        const int height = S(kLegHeight);
        AddBar(kBarLeft, 0, height, leg);
        AddPicture({S(148), 0}, MeansPicture(context_.Folders, leg));
        const QString name = WithKind(IsConnectingWalk(legs_, index) ? kConnectingWalkName : leg.LineName, leg);
        AddText({S(kLineNameLeft), 0}, name, SmallFont(), kLegTextColor).Hint = leg.SectionNickname;
        if (LegHasFareBand(legs_, index))
            AddBand(0, height);
        if (part.OnPass)
            AddPassMark({S(kBandLeft), 0, height, height}, "定期\n区間");
        if (IsExpandable(leg, part))
            layout_.Folds.push_back({{S(186), top_, 10, height}, index, part.PassEntry, part.Expanded});
        top_ += height;
    }

    void AddIntermediateStations(const TLine& leg, const TLegPart& part) {
        const QRect slant(S(kBarLeft), 0, S(kStopBarLeft) - S(kBarLeft) + S(kLineBarWidth), S(kSlantHeight));
        int y = slant.height();
        for (const TLineTransitInfo* station : part.Stations) {
            AddPicture({S(120), y}, IsSkipped(*station) ? "totyu_eki_body_skip.bmp" : "totyu_eki_body_stop.bmp");
            AddName(y, station->Station->StationName);
            y += S(kStopHeight);
        }
        Add(TKind::SlantRight, TLayer::Content, slant, Color(leg));
        AddBar(kStopBarLeft, slant.height(), y, leg);
        Add(TKind::SlantLeft, TLayer::Content, slant.translated(0, y), Color(leg));
        AddBand(0, y + slant.height());
        top_ += y + slant.height();
    }

    const TResultContext& context_;
    const TLineList& legs_;
    bool passMode_;
    int percent_;
    const TPaneMetrics& metrics_;
    TTransitLayout layout_;
    int top_ = 0;
    QString lastFareGroup_;
};

} // namespace

TTransitLayout LayOutTransit(const TResultContext& context, const TRoute& route, bool passMode, int percent,
                             const TPaneMetrics& metrics) {
    return TTransitBuilder(context, *route.LineList, passMode, percent, metrics).Build();
}

} // namespace norvel
