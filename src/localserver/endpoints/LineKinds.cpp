#include "localserver/endpoints/LineKinds.h"

namespace norvel::localserver {

QString RailKindOf(const TNetwork& network, const TNetLine& line) {
    if (line.Means == TMeans::Air)
        return "飛行機";
    if (line.IsBus())
        return kBusRailKind;
    if (line.Means == TMeans::Ferry)
        return kShipRailKind;
    if (line.Means == TMeans::Tram)
        return kTramRailKind;
    if (network.Operators[line.Operator].IsJr())
        return "JR";
    return line.Means == TMeans::Subway ? "地下鉄" : "私鉄";
}

QString KindOf(const TNetLine&, const TCall& call) {
    return call.Kind;
}

} // namespace norvel::localserver
