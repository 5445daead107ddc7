#include "results/route/Charges.h"

#include "foundation/model/RouteRoutines.h"
#include "foundation/text/Numbers.h"
#include "platform/Codec.h"

#include <algorithm>

namespace norvel {
namespace {

constexpr int kAmountBytes = 9;
constexpr int kRowBytes = 16;

/// How a seat class looks in the chooser.
struct TChargeKind {
    QStringView Type;
    const char* Label;
    unsigned FontColor;
    unsigned BrushColor;
};

constexpr TChargeKind kChargeKinds[] = {
    {u"自由席", "[自由席]", 0x000000, 0xFFFFFF},   {u"指定席", "[指定席]", 0xFFFF00, 0x3366CC},
    {u"グリーン", "[ｸﾞﾘｰﾝ] ", 0xFFFBF0, 0x5C995C}, {u"寝台", "[寝台]", 0x000000, 0xFFFFFF},
    {u"寝台車", "[寝台車]", 0x000000, 0xFFFFFF},
};

QString PaddingTo(const QString& text, int bytes) {
    return QString(std::max(0, bytes - Cp932Length(text)), ' ');
}

} // namespace

std::vector<TChargeOption> BuildChargeOptions(const TChargeInfoList& charges) {
    std::vector<TChargeOption> options;
    for (int index = 0; index < charges.GetCount(); ++index) {
        const std::optional<int> fare = ParseInt(charges[index].Charge);
        const auto kind = std::ranges::find(kChargeKinds, QStringView(charges[index].ChargeType), &TChargeKind::Type);
        if (!fare || kind == std::end(kChargeKinds))
            continue;
        const QString amount = FormatMoney(*fare) + "円";
        const QString text = kind->Label + PaddingTo(amount, kAmountBytes) + amount;
        options.push_back({index, *fare, text + PaddingTo(text, kRowBytes), kind->FontColor, kind->BrushColor});
    }
    return options;
}

const TChargeInfoList* GetShownCharges(const TLineList& legs, int leg, bool passMode) {
    return passMode ? GetLegExceptChargeInfoList(legs, leg) : GetLegChargeInfoList(legs, leg);
}

TChargeInfoList* GetShownCharges(TLineList& legs, int leg, bool passMode) {
    return passMode ? GetLegExceptChargeInfoList(legs, leg) : GetLegChargeInfoList(legs, leg);
}

int DefaultChargeIndex(const TChargeInfoList& charges) {
    const auto found = std::ranges::find_if(charges, &TChargeInfo::IsDefault);
    return found == charges.end() ? 0 : static_cast<int>(found - charges.begin());
}

const TChargeInfo& IncludedCharge(const TChargeInfoList& charges) {
    const TChargeInfo* included = &charges.First();
    for (const TChargeInfo& charge : charges) {
        if (charge.IsDefault())
            included = &charge;
    }
    return *included;
}

void FlagDefaultCharges(TRoute& route, bool passMode) {
    TLineList& legs = *route.LineList;
    for (int leg = 0; leg < legs.GetCount(); ++leg) {
        if (TChargeInfoList* charges = GetShownCharges(legs, leg, passMode))
            charges->GetItem(DefaultChargeIndex(*charges)).Default = "true";
    }
}

void ApplyChargeChoice(TRoute& route, int leg, int charge, bool passMode) {
    TChargeInfoList& charges = Require(GetShownCharges(*route.LineList, leg, passMode));
    QString& fare = passMode ? route.ExceptCommuterFare : route.Fare;
    int included = 0;
    for (const TChargeInfo& candidate : charges) {
        if (candidate.IsDefault())
            included = ParseIntOr(candidate.Charge, 0);
    }
    const qint64 chosen = RequireInt(charges[charge].Charge);
    // A route without a fare in yen gets none by its seat either.
    if (!fare.isEmpty())
        fare = QString::number(qint64{RequireInt(fare)} + chosen - included);
    for (int index = 0; index < charges.GetCount(); ++index)
        charges[index].Default = index == charge ? "true" : "false";
}

} // namespace norvel
