#include "Input.h"
#include "server/feeds/RssReader.h"

using namespace norvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TNT_RSSReader().Parse(InputBytes(data, size));
    return 0;
}
