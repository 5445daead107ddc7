#include "foundation/reply/XMLParser.h"
#include "platform/Codec.h"
#include "platform/Files.h"
#include "support/replies/SavedReplies.h"

#include <benchmark/benchmark.h>

namespace norvel {
namespace {

/// The saved route reply with its three-leg route repeated.
QByteArray ReplyWithRoutes(int count) {
    const QByteArray reply = SavedReplyBytes("route");
    const QByteArray endTag = "</route>";
    const qsizetype begin = reply.indexOf("<route>");
    const QByteArray route = reply.sliced(begin, reply.indexOf(endTag) + endTag.size() - begin);
    return reply.first(begin) + route.repeated(count) + reply.sliced(reply.indexOf("</routeList>"));
}

/// From the bytes on the wire to the result model.
void ParseRouteReply(benchmark::State& state) {
    const QByteArray reply = ReplyWithRoutes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QStringList lines;
        for (const QByteArray& line : SplitLines(reply))
            lines << DecodeCp932(line);
        const auto document = TXMLParser::ParseRouteXml(lines, "norikae");
        if (!document || document->RouteList->GetCount() != state.range(0))
            state.SkipWithError("the reply was not read");
    }
    state.SetBytesProcessed(state.iterations() * reply.size());
    state.SetComplexityN(reply.size());
    state.counters["kB"] = static_cast<double>(reply.size()) / 1000;
}

BENCHMARK(ParseRouteReply)->Arg(20)->Arg(100)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
} // namespace norvel

BENCHMARK_MAIN();
