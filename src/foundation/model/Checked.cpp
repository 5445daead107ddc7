#include "foundation/model/Checked.h"

#include "foundation/text/Numbers.h"
#include "platform/Error.h"

namespace norvel {

namespace {

/// What the user reads about a reply that lacks an element or holds a wrong one.
constexpr char kDataError[] = "データエラー";

} // namespace

void ThrowMissingElement() {
    throw TError(kDataError);
}

void ThrowIndexError(int) {
    throw TError(kDataError);
}

int RequireInt(const QString& text) {
    const std::optional<int> number = ParseInt(text);
    if (!number)
        throw TError(kDataError);
    return *number;
}

} // namespace norvel
