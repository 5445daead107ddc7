#include "Input.h"
#include "foundation/reply/XMLParser.h"
#include "platform/Error.h"

using namespace norvel;

namespace {

void ReadAndUse(const QStringList& lines, const QString& kind) {
    const auto document = TXMLParser::ParseRouteXml(lines, kind);
    if (!document || !document->RouteList)
        return;
    document->CopyTrafficInfoNoticeToRoutes();
    for (const TRoute& route : *document->RouteList) {
        route.GetTransferCount();
        for (const TLine& leg : *route.LineList)
            leg.CalcRideTime();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QStringList lines = InputLines(data, size);
    for (const char* kind : {"norikae", "bus"}) {
        try {
            ReadAndUse(lines, kind);
        } catch (const TError&) {
            // The one failure that a bad reply may cause.
        }
    }
    return 0;
}
