#include "Input.h"
#include "maps/launch/LaunchFile.h"

#include <cstdlib>

using namespace norvel;

namespace {

/// A few stations and landmarks, as the route finder's tables would answer.
TLaunchLookups Lookups() {
    TLaunchLookups lookups;
    lookups.StationName = [](const QString& code) { return code == "1001" ? QString("東京") : QString(); };
    lookups.LandmarkName = [](const QString& code) { return code == "800000001" ? QString("本社") : QString(); };
    lookups.StationOfLineStation = [](const QString& code) { return code == "149-0" ? QString("1001") : QString(); };
    lookups.StationPosition = [](const QString& code) {
        return code == "1001" ? std::optional(TLatLong{12845200, 50316200}) : std::nullopt;
    };
    lookups.Means = {"徒歩", "バス"};
    return lookups;
}

} // namespace

/// The input is a launch file; its text is also tried as a "Param=" hand-over.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TLaunchLookups lookups = Lookups();
    const QByteArray bytes = InputBytes(data, size);
    const TLaunchFile file = ParseLaunchFile(bytes, lookups);
    for (const auto& side : {file.From, file.To}) {
        // A landmark that may be imported is always complete.
        if (side && side->Error.isEmpty() &&
            (side->Entry.Name.isEmpty() || side->Entry.StartDate.isEmpty() || side->Entry.EndDate.isEmpty()))
            std::abort();
    }
    const TLaunch launch = ReadLaunchFile(file, {"800000001", {}}, lookups);
    for (const auto& [key, value] : AddLaunchParams(launch.ParamText)) {
        if (key != key.toUpper() || value.isEmpty() || key == "V" || key == "ID" || key == "FC")
            std::abort();
    }
    const TLaunch param = ReadLaunchParam(DecodeCp932(bytes), lookups);
    if (param.Function != "0" || param.Params.Transfer != "1")
        std::abort();
    return 0;
}
