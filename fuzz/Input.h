#pragma once

#include "platform/Codec.h"
#include "platform/Files.h"

#include <cstdint>

namespace norvel {

inline QByteArray InputBytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)};
}

/// The input as the lines that a reply reader would get.
inline QStringList InputLines(const std::uint8_t* data, std::size_t size) {
    QStringList lines;
    for (const QByteArray& line : SplitLines(InputBytes(data, size)))
        lines << DecodeCp932(line);
    return lines;
}

} // namespace norvel
