#include "foundation/places/Codes.h"

#include "foundation/text/Numbers.h"

namespace norvel {
namespace {

constexpr int kLandmarkCodeEnd = 900000000;

} // namespace

bool IsLandmarkCode(const QString& code) {
    const int value = ParseIntOr(code, 0);
    return value > kLandmarkCodeBase && value < kLandmarkCodeEnd;
}

QString CodeToLandmarkId(const QString& code) {
    return IsLandmarkCode(code) ? QString::number(ParseIntOr(code, 0) - kLandmarkCodeBase) : QString();
}

QString LandmarkIdToCode(const QString& id) {
    const std::optional<int> value = ParseInt(id);
    return value && *value <= kLandmarkCodeBase ? QString::number(*value + kLandmarkCodeBase) : QString();
}

} // namespace norvel
