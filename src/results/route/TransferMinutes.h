#pragma once

#include "foundation/model/Line.h"

#include <vector>

namespace norvel {

/// The entry of the minutes list that leaves the transfer time to the server.
inline constexpr int kUnspecifiedMinutes = 0;

/// The transfer time at one station, and how the user may change it.
struct TTransferTime {
    QString TransferKey; ///< the station's code
    TOptional<TTime> StandardTime;
    std::optional<int> Minutes; ///< what the search was told to use, when the button can show it

    /// For the change before a leg that has a list of change times.
    static TTransferTime Of(const TLine& leg);

    /// The minutes, or "調整".
    QString Caption() const;
    bool IsShorterThanStandard(int minutes) const;
    /// The minutes on offer, with kUnspecifiedMinutes in the place of the standard time.
    std::vector<int> Choices() const;
    /// The parameter `NT` that asks for one of the choices.
    QString ParamNT(int minutes) const;
};

} // namespace norvel
