#include "Input.h"
#include "foundation/reply/TextParser.h"

using namespace norvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QStringList lines = InputLines(data, size);
    TTextParser::ParseTextResponse<TInformation>(lines);
    TTextParser::ParseTextResponse<TMove>(lines);
    return 0;
}
