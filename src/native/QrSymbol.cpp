#include "native/QrSymbol.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace norvel {
namespace {

constexpr int kBlocks = 4;
constexpr int kBlockData = 27;
constexpr int kBlockCheck = 16;
constexpr int kDataCodewords = kBlocks * kBlockData;
constexpr int kMasks = 8;
constexpr int kTimingLine = 6;
constexpr int kAlignmentCentre = 34;

using TData = std::array<uint8_t, kDataCodewords>;
using TCheck = std::array<uint8_t, kBlockCheck>;
using TCodewords = std::array<uint8_t, kBlocks*(kBlockData + kBlockCheck)>;

/// Mode 0100, length, bytes and terminator, which leaves everything shifted by half a byte; then the padding.
TData DataCodewords(std::string_view text) {
    TData data{0x40};
    size_t at = 0;
    const auto append = [&](uint8_t byte) {
        data[at] |= byte >> 4;
        data[++at] = static_cast<uint8_t>(byte << 4);
    };
    append(static_cast<uint8_t>(text.size()));
    for (const char byte : text)
        append(static_cast<uint8_t>(byte));
    for (size_t pad = 0; ++at < data.size(); ++pad)
        data[at] = pad % 2 == 0 ? 0xEC : 0x11;
    return data;
}

/// The product in GF(256).
uint8_t Multiply(uint8_t left, uint8_t right) {
    unsigned product = 0;
    for (int bit = 7; bit >= 0; --bit)
        product = (product << 1) ^ (product & 0x80 ? 0x11D : 0) ^ ((right >> bit) & 1 ? left : 0);
    return static_cast<uint8_t>(product);
}

/// The Reed-Solomon codewords of one block.
TCheck CheckCodewords(const uint8_t* block) {
    TCheck generator{};
    generator.back() = 1;
    uint8_t root = 1;
    for (int degree = 0; degree < kBlockCheck; ++degree, root = Multiply(root, 2)) {
        for (int i = 0; i < kBlockCheck; ++i)
            generator[i] = Multiply(generator[i], root) ^ (i + 1 < kBlockCheck ? generator[i + 1] : 0);
    }
    TCheck remainder{};
    for (int at = 0; at < kBlockData; ++at) {
        const uint8_t factor = block[at] ^ remainder[0];
        for (int i = 0; i < kBlockCheck; ++i)
            remainder[i] = Multiply(generator[i], factor) ^ (i + 1 < kBlockCheck ? remainder[i + 1] : 0);
    }
    return remainder;
}

TCodewords Interleave(const TData& data) {
    TCodewords codewords{};
    for (int block = 0; block < kBlocks; ++block) {
        const uint8_t* blockData = &data[block * kBlockData];
        const TCheck check = CheckCodewords(blockData);
        for (int i = 0; i < kBlockData; ++i)
            codewords[i * kBlocks + block] = blockData[i];
        for (int i = 0; i < kBlockCheck; ++i)
            codewords[kDataCodewords + i * kBlocks + block] = check[i];
    }
    return codewords;
}

/// Finders with their separators and format areas, the timing lines and the alignment pattern.
bool IsFunctionModule(int row, int column) {
    const bool finder = (row < 9 && (column < 9 || column >= kQrSize - 8)) || (row >= kQrSize - 8 && column < 9);
    const bool alignment = std::abs(row - kAlignmentCentre) <= 2 && std::abs(column - kAlignmentCentre) <= 2;
    return finder || alignment || row == kTimingLine || column == kTimingLine;
}

/// Concentric squares, all dark but the one next to the outermost.
void DrawTarget(TQrModules& modules, int centreRow, int centreColumn, int radius) {
    for (int row = -radius; row <= radius; ++row) {
        for (int column = -radius; column <= radius; ++column)
            modules[centreRow + row][centreColumn + column] = std::max(std::abs(row), std::abs(column)) != radius - 1;
    }
}

TQrModules FunctionPatterns() {
    TQrModules modules{};
    for (int i = 8; i < kQrSize - 8; i += 2)
        modules[kTimingLine][i] = modules[i][kTimingLine] = true;
    DrawTarget(modules, 3, 3, 3);
    DrawTarget(modules, 3, kQrSize - 4, 3);
    DrawTarget(modules, kQrSize - 4, 3, 3);
    DrawTarget(modules, kAlignmentCentre, kAlignmentCentre, 2);
    return modules;
}

bool IsMasked(int mask, int row, int column) {
    const int sum = row + column;
    const int product = row * column;
    const int conditions[kMasks] = {sum % 2,
                                    row % 2,
                                    column % 3,
                                    sum % 3,
                                    (row / 2 + column / 3) % 2,
                                    product % 2 + product % 3,
                                    (product % 2 + product % 3) % 2,
                                    (sum % 2 + product % 3) % 2};
    return conditions[mask] == 0;
}

TQrModules PlaceCodewords(const TCodewords& codewords, int mask) {
    TQrModules modules = FunctionPatterns();
    size_t bit = 0;
    bool upwards = true;
    for (int right = kQrSize - 1; right > 0; right -= 2, upwards = !upwards) {
        if (right == kTimingLine)
            --right;
        for (int step = 0; step < 2 * kQrSize; ++step) {
            const int row = upwards ? kQrSize - 1 - step / 2 : step / 2;
            const int column = right - step % 2;
            if (IsFunctionModule(row, column))
                continue;
            const bool set = bit / 8 < codewords.size() && (codewords[bit / 8] & (0x80 >> bit % 8));
            modules[row][column] = set != IsMasked(mask, row, column);
            ++bit;
        }
    }
    return modules;
}

/// The penalty of one row or column for long runs and for sequences that look like a finder.
int LinePenalty(const std::array<bool, kQrSize>& line) {
    constexpr bool kFinder[] = {true, false, true, true, true, false, true};
    constexpr int kFinderSize = std::size(kFinder);
    int penalty = 0;
    for (int at = 0, run = 0; at < kQrSize; ++at) {
        run = at > 0 && line[at] == line[at - 1] ? run + 1 : 1;
        penalty += run == 5 ? 3 : run > 5 ? 1 : 0;
        const int after = at + kFinderSize;
        if (after <= kQrSize && std::equal(kFinder, kFinder + kFinderSize, line.begin() + at) &&
            (at == 0 || !line[at - 1]) && (after == kQrSize || !line[after]))
            penalty += 40;
    }
    return penalty;
}

int Penalty(const TQrModules& modules) {
    int penalty = 0;
    int dark = 0;
    for (int i = 0; i < kQrSize; ++i) {
        std::array<bool, kQrSize> column{};
        for (int k = 0; k < kQrSize; ++k) {
            const bool colour = modules[i][k];
            column[k] = modules[k][i];
            dark += colour;
            if (i > 0 && k > 0 && modules[i - 1][k] == colour && modules[i][k - 1] == colour &&
                modules[i - 1][k - 1] == colour)
                penalty += 3;
        }
        penalty += LinePenalty(modules[i]) + LinePenalty(column);
    }
    return penalty + std::abs(dark * 100 / (kQrSize * kQrSize) - 50) / 5 * 10;
}

/// Level M has the indicator 00, so the five format bits are the mask number.
void DrawFormat(TQrModules& modules, int mask) {
    unsigned remainder = mask;
    for (int i = 0; i < 10; ++i)
        remainder = (remainder << 1) ^ (remainder & 0x200 ? 0x537 : 0);
    const unsigned format = (mask << 10 | remainder) ^ 0x5412;
    for (int i = 0; i < 15; ++i) {
        const bool dark = (format >> i) & 1;
        modules[i < 6 ? i : i < 8 ? i + 1 : kQrSize - 15 + i][8] = dark;
        modules[8][i < 8 ? kQrSize - 1 - i : i == 8 ? 7 : 14 - i] = dark;
    }
    modules[kQrSize - 8][8] = true;
}

} // namespace

TQrModules EncodeQrSymbol(std::string_view text) {
    const TCodewords codewords = Interleave(DataCodewords(text));
    int bestMask = 0;
    int bestPenalty = std::numeric_limits<int>::max();
    for (int mask = 0; mask < kMasks; ++mask) {
        if (const int penalty = Penalty(PlaceCodewords(codewords, mask)); penalty < bestPenalty) {
            bestPenalty = penalty;
            bestMask = mask;
        }
    }
    TQrModules modules = PlaceCodewords(codewords, bestMask);
    DrawFormat(modules, bestMask);
    return modules;
}

} // namespace norvel
