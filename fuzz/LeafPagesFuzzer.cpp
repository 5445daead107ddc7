#include "Input.h"
#include "stations/db/LeafPages.h"

using namespace norvel;

// The page reader takes the bytes of a damaged table file as they are: any bytes, and any column count of a user table.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int columns = 1 + data[0] % 40;
    ReadLeafPages(InputBytes(data + 1, size - 1), columns);
    return 0;
}
