#include "localserver/endpoints/LineKinds.h"

namespace norvel::localserver {

QString RailKindOf(const TNetwork& network, const TNetLine& line) {
    if (line.Means == TMeans::Air)
        return "飛行機";
    if (line.IsBus())
        return kBusRailKind;
    if (network.Operators[line.Operator].IsJr())
        return "JR";
    return line.Means == TMeans::Subway ? "地下鉄" : "私鉄";
}

QString KindOf(const TNetLine& line, const TCall& call) {
    return line.IsBus() ? call.Kind : call.KindName();
}

} // namespace norvel::localserver
