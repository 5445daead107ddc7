#include "results/text/LegLines.h"

#include "foundation/text/Numbers.h"
#include "results/route/Charges.h"
#include "results/route/LegParts.h"
#include "results/route/LegRules.h"
#include "results/route/RouteTexts.h"

namespace norvel {
namespace {

constexpr char kPassMark[] = "[定期]";
constexpr char kIndent[] = "｜　　　　";

QString TimeLine(const TStationPoint& point, const char* suffix) {
    return (point.Time->Type == u"estimate" ? "｜　△" : "｜　　") + ClockText(point) + suffix;
}

/// Whether `date` begins a new day after `latest`, which then becomes it.
bool BeginsNewDay(const QDate& date, QDate& latest) {
    if (!date.isValid() || !latest.isValid() || date <= latest)
        return false;
    latest = date;
    return true;
}

QString LegLabel(const TLineList& legs, int index) {
    const TLine& leg = legs[index];
    const QString name = WithKind(IsConnectingWalk(legs, index) ? kConnectingWalkName : leg.LineName, leg);
    return name + (leg.BoundFor.isEmpty() ? QString() : "　" + leg.BoundFor + "行　") + RideTimeText(leg);
}

/// Collects the lines of one route.
class TLegWriter {
public:
    TLegWriter(const TLineList& legs, bool passMode, TLegDetail detail, const QDate& searchDate)
        : legs_(legs), passMode_(passMode), detail_(detail), searchDate_(searchDate),
          latest_(legs.IsEmpty() ? QDate() : ToQDate(legs.First().StationFrom->Date)) {}

    QStringList Write() && {
        for (int index = 0; index < legs_.GetCount(); ++index) {
            AddDeparture(index);
            AddRide(index);
            if (index == legs_.GetCount() - 1 || StartsNewRide(legs_, index + 1))
                AddTime(*legs_[index].StationTo, "着");
        }
        lines_ << "■" + legs_.Last().StationTo->StationName + (arrivedOnPass_ ? kPassMark : "");
        return std::move(lines_);
    }

private:
    void AddDeparture(int index) {
        const TLine& leg = legs_[index];
        const bool boards = StartsNewRide(legs_, index);
        const bool onPass = arrivedOnPass_ || SplitLeg(leg, passMode_).front().OnPass;
        lines_ << (index == 0 ? "●" : boards ? "○" : "↓") + leg.StationFrom->StationName + (onPass ? kPassMark : "");
        if (boards)
            AddTime(*leg.StationFrom, "発");
    }

    void AddTime(const TStationPoint& point, const char* suffix) {
        const QDate date = ToQDate(point.Date);
        // The first time follows the line of the start alone.
        const bool away = lines_.size() == 1 && searchDate_.isValid() && date.isValid() && date != searchDate_;
        lines_ << TimeLine(point, suffix) + (BeginsNewDay(date, latest_) || away ? DateChangeNote(date) : QString());
    }

    void AddRide(int index) {
        const TLine& leg = legs_[index];
        const std::vector<TLegPart> parts = SplitLeg(leg, passMode_);
        for (const TLegPart& part : parts) {
            lines_ << Lead(leg, part) + (part.IsLast() ? LegLabel(legs_, index) : WithKind(leg.LineName, leg));
            if (part.IsLast() && !leg.SectionNickname.isEmpty())
                lines_ << kIndent + ("　　[" + leg.SectionNickname + ']');
            AddStations(part);
            if (!part.IsLast())
                lines_ << "↓" + leg.CommuterSectionInfo->GetItem(part.PassEntry).StationName + kPassMark;
        }
        arrivedOnPass_ = parts.back().OnPass && !leg.CommuterSectionInfo->IsEmpty();
        AddCharge(index);
    }

    QString Lead(const TLine& leg, const TLegPart& part) const {
        if (detail_ != TLegDetail::IntermediateStations || !leg.LineTransitInfoList ||
            leg.LineTransitInfoList->IsEmpty())
            return kIndent;
        return part.Expanded ? "｜(－)　　" : "｜(＋)　　";
    }

    void AddStations(const TLegPart& part) {
        if (detail_ != TLegDetail::IntermediateStations || !part.Expanded)
            return;
        for (const TLineTransitInfo* station : part.Stations)
            lines_ << (IsSkipped(*station) ? "通過：" : "停車：") + station->Station->StationName;
    }

    void AddCharge(int index) {
        const TChargeInfoList* charges = GetShownCharges(legs_, index, passMode_);
        if (detail_ != TLegDetail::Charges || !charges)
            return;
        const TChargeInfo& charge = IncludedCharge(*charges);
        lines_ << kIndent + ('[' + charge.ChargeType + ']') + MoneyText(charge.Charge) + "円";
    }

    const TLineList& legs_;
    bool passMode_;
    TLegDetail detail_;
    QDate searchDate_;
    QDate latest_;
    bool arrivedOnPass_ = false;
    QStringList lines_;
};

} // namespace

QStringList LegLines(const TRoute& route, bool passMode, TLegDetail detail, const QDate& searchDate) {
    return TLegWriter(*route.LineList, passMode, detail, searchDate).Write();
}

QString ClockText(const TStationPoint& point) {
    return point.Time->Hour + ':' + PadLeftWithZeros(point.Time->Minute, 2);
}

} // namespace norvel
