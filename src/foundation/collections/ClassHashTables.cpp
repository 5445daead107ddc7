#include "foundation/collections/ClassHashTables.h"

#include "platform/Codec.h"

#include <bit>

namespace norvel {

std::uint32_t Hash(const QString& key) {
    std::uint32_t hash = 0;
    for (const char byte : EncodeCp932(key))
        hash = std::rotl(hash, 2) ^ static_cast<unsigned char>(byte);
    return hash;
}

} // namespace norvel
