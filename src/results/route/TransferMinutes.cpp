#include "results/route/TransferMinutes.h"

#include "foundation/model/RouteRoutines.h"
#include "foundation/text/Numbers.h"

#include <algorithm>

namespace norvel {
namespace {

constexpr int kSteps[] = {10, 15, 20, 25, 30, 40, 50, 60};

bool IsBelowOneHour(const TTime* time) {
    return time && time->Hour == u"0";
}

} // namespace

TTransferTime TTransferTime::Of(const TLine& leg) {
    TTransferTime transfer;
    transfer.TransferKey = leg.StationFrom->Code;
    const TTime* standard = leg.ChangeTimeList->FindByType("default");
    if (standard)
        transfer.StandardTime = *standard;
    const TTime* specific = leg.ChangeTimeList->FindByType("specific");
    if (specific && IsBelowOneHour(standard))
        transfer.Minutes = IsBelowOneHour(specific) ? RequireInt(specific->Minute) : 60;
    return transfer;
}

QString TTransferTime::Caption() const {
    return Minutes ? QString::number(*Minutes) : "調整";
}

bool TTransferTime::IsShorterThanStandard(int minutes) const {
    return minutes < GetShortDurationMinutes(StandardTime.Get());
}

std::vector<int> TTransferTime::Choices() const {
    const int standard = std::max(0, GetShortDurationMinutes(StandardTime.Get()));
    std::vector<int> choices;
    for (int minutes = standard - GetDurationStepCount(StandardTime.Get()); minutes < standard; ++minutes)
        choices.push_back(minutes);
    choices.push_back(kUnspecifiedMinutes);
    if (!IsBelowOneHour(StandardTime.Get()))
        return choices;

    // Minute by minute up to the first step, then in steps.
    const int* firstStep = std::ranges::upper_bound(kSteps, standard);
    if (firstStep == std::end(kSteps))
        return choices;
    for (int minutes = standard + 1; minutes < *firstStep; ++minutes)
        choices.push_back(minutes);
    choices.insert(choices.end(), firstStep, std::end(kSteps));
    return choices;
}

QString TTransferTime::ParamNT(int minutes) const {
    const QChar specified = minutes == kUnspecifiedMinutes ? '0' : '1';
    return "0000" + FormatHex(RequireInt(TransferKey), 4) + specified + FormatHex(minutes, 3);
}

} // namespace norvel
