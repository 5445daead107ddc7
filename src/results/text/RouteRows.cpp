#include "results/text/RouteRows.h"

#include "foundation/model/RouteRoutines.h"
#include "foundation/text/CommaText.h"
#include "results/route/Charges.h"
#include "results/route/LegRules.h"
#include "results/route/RouteTexts.h"

namespace norvel {
namespace {

constexpr char kEmptyQuoted[] = "\"\"";
constexpr char kLegBand[] = "line.bmp";
constexpr char kThroughBand[] = "line_l.bmp";
constexpr char kPassPicture[] = "Commuter.bmp";

QString SignedTime(const TStationPoint& point, const char* suffix) {
    const TTime& time = *point.Time;
    return BareField((time.Type == u"estimate" ? "△" : "　") + TimeText(time) + suffix);
}

QString StationBandPicture(TStationBand band) {
    switch (band) {
    case TStationBand::Begins:
        return "top.bmp";
    case TStationBand::Ends:
        return "bottom.bmp";
    case TStationBand::Split:
        return "middle.bmp";
    case TStationBand::Through:
        break;
    }
    return kThroughBand;
}

QString ChargeField(const TChargeInfoList* charges) {
    if (!charges)
        return {};
    const auto describe = [](const TChargeInfo& charge) {
        return MoneyText(charge.Charge) + "円" + charge.ChargeType.left(1);
    };
    QString text;
    for (const TChargeInfo& charge : *charges) {
        if (charge.IsDefault())
            text += describe(charge);
    }
    return QuoteField(text.isEmpty() ? describe(charges->First()) : text);
}

/// Collects the rows of one route.
class TRowWriter {
public:
    TRowWriter(const TResultContext& context, const TLineList& legs, bool passMode)
        : context_(context), legs_(legs), passMode_(passMode) {}

    std::vector<TRouteRow> Write() && {
        for (int index = 0; index < legs_.GetCount(); ++index) {
            if (index == 0)
                AddStart();
            else
                AddChange(index);
            AddLeg(index);
        }
        if (!legs_.IsEmpty())
            AddArrival();
        return std::move(rows_);
    }

private:
    QString Color(int index) const { return QuoteField('#' + LegColor(context_, legs_[std::max(index, 0)])); }

    TRouteRow& AddStation(TRouteRowKind kind, int leg, const char* symbol, const QString& icon, bool onPass) {
        TRouteRow& row = rows_.emplace_back();
        row.Kind = kind;
        row.Leg = leg;
        row.Symbol = symbol;
        row.Charge = kEmptyQuoted;
        row.Icon = icon_ = QuoteField(icon.arg(passMode_ && onPass ? "_pass" : ""));
        return row;
    }

    void AddStart() {
        const TLine& leg = legs_.First();
        TRouteRow& row = AddStation(TRouteRowKind::Start, 0, "start", "norikae_s%1.GIF", PassBeginsAtDeparture(leg));
        row.EndTime = SignedTime(*leg.StationFrom, "発");
        row.Name = QuoteField(leg.StationFrom->StationName);
        row.BandPicture = CarriesFare(leg) ? "top.bmp" : "";
        row.ColorAbove = kEmptyQuoted;
        row.ColorBelow = Color(0);
    }

    void AddChange(int index) {
        const bool onPass = IsPassStation(legs_, index);
        const bool changes = StartsNewRide(legs_, index);
        TRouteRow& row = changes ? AddStation(TRouteRowKind::Transfer, index, "norikae_yes", "norikae_u%1.gif", onPass)
                                 : AddStation(TRouteRowKind::Through, index, "norikae_no", "norikae_n%1.gif", onPass);
        const TStationTo& station = *legs_[index - 1].StationTo;
        if (changes) {
            row.ArrivalTime = SignedTime(station, "着");
            row.DepartureTime = SignedTime(*legs_[index].StationFrom, "発");
        }
        row.Name = QuoteField(station.StationName);
        row.BandPicture = StationBandPicture(GetStationBand(legs_, index, passMode_));
        row.ColorAbove = Color(index - 1);
        row.ColorBelow = Color(index);
    }

    void AddArrival() {
        const int index = legs_.GetCount() - 1;
        const TLine& leg = legs_[index];
        TRouteRow& row = AddStation(TRouteRowKind::Arrival, index, "arrive", "norikae_e%1.GIF", PassEndsAtArrival(leg));
        row.EndTime = SignedTime(*leg.StationTo, "着");
        row.Name = QuoteField(leg.StationTo->StationName);
        row.BandPicture = CarriesFare(leg) ? "bottom.bmp" : "";
        row.ColorAbove = Color(index);
        row.ColorBelow = kEmptyQuoted;
    }

    /// A leg row, or a part of one, with its means and name.
    TRouteRow& AddLegPart(int index) {
        const TLine& leg = legs_[index];
        TRouteRow& row = rows_.emplace_back();
        row.Leg = index;
        row.Symbol = BareField(MeansPicture(context_.Folders, leg));
        row.Name = QuoteField(IsConnectingWalk(legs_, index) ? kConnectingWalkName : WithKind(leg.LineName, leg));
        return row;
    }

    /// The part of the leg up to a boundary of the commuter pass, and the boundary's station row.
    /// The part before the pass takes over `charge` when it is the only part that is paid for.
    void AddPassBoundary(int index, int entry, QString& charge) {
        const TLine& leg = legs_[index];
        const TCommuterSectionInfo& section = *leg.CommuterSectionInfo;
        const TCommuterStation& boundary = section[entry];

        TRouteRow& part = AddLegPart(index);
        part.BandPicture = kLegBand;
        if (boundary.IsFrom) {
            if (section.GetCount() == 1 || section[1].Code == leg.StationTo->Code)
                part.Charge = std::exchange(charge, {});
            part.ColorBelow = Color(index);
            part.Icon = icon_;
        } else {
            part.PassPicture = kPassPicture;
        }

        TRouteRow& row = AddStation(TRouteRowKind::PassBoundary, index, "norikae_no", "norikae_n%1.gif", true);
        row.PassEntry = entry;
        row.Name = BareField(boundary.StationName);
        row.BandPicture = kThroughBand;
        row.ColorAbove = Color(boundary.IsFrom ? index - 1 : index);
        row.ColorBelow = Color(index);
    }

    QString GroupFare(int index) {
        const TLine& leg = legs_[index];
        if (IsMove(leg))
            return {};
        const auto groupFare = passMode_ ? GetGroupExceptCommuterBasicFare : GetGroupBasicFare;
        const QString fare = groupFare(leg, legs_, index, lastFareGroup_);
        return fare.isEmpty() ? fare : QuoteField(MoneyText(fare) + "円　");
    }

    void AddLeg(int index) {
        const TLine& leg = legs_[index];
        QString charge = ChargeField(GetShownCharges(legs_, index, passMode_));
        const TCommuterSectionInfo* section = passMode_ ? leg.CommuterSectionInfo.Get() : nullptr;
        bool onPass = section != nullptr;
        for (int entry = 0; section && entry < section->GetCount(); ++entry) {
            const bool inside = IsInsideLeg((*section)[entry], leg);
            if (inside)
                AddPassBoundary(index, entry, charge);
            onPass = (*section)[entry].IsFrom || !inside;
        }

        TRouteRow& row = AddLegPart(index);
        row.RideTime = RideTimeText(leg);
        row.PassPicture = onPass ? kPassPicture : "";
        row.Fare = GroupFare(index);
        row.Destination = leg.BoundFor.isEmpty() ? QString() : QuoteField(leg.BoundFor + "行");
        row.BandPicture = LegHasFareBand(legs_, index) ? kLegBand : "";
        row.Charge = charge;
        row.ColorAbove = Color(index - 1);
        row.ColorBelow = Color(index);
        row.Icon = icon_;
    }

    const TResultContext& context_;
    const TLineList& legs_;
    bool passMode_;
    std::vector<TRouteRow> rows_;
    QString icon_; ///< of the latest station row; the leg rows below repeat it
    QString lastFareGroup_;
};

} // namespace

QString BareField(const QString& value) {
    return value.isEmpty() ? value : JoinCommaText({value});
}

QString TRouteRow::ToLine() const {
    return QStringList{ArrivalTime, EndTime,     DepartureTime, Symbol, Name,       RideTime,   PassPicture,
                       Fare,        Destination, BandPicture,   Charge, ColorAbove, ColorBelow, Icon}
        .join(',');
}

std::vector<TRouteRow> BuildRouteRows(const TResultContext& context, const TRoute& route, bool passMode) {
    return TRowWriter(context, *route.LineList, passMode).Write();
}

} // namespace norvel
