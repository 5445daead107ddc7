#pragma once

#include "foundation/reply/TextData.h"

namespace norvel {

/// Reader of the block text ("/HEAD" ... "/EOH" and so on) in which most replies are written.
struct TTextParser {
    /// TRoot is TInformation, or TMove for service status. Never fails: blocks that are
    /// unclosed or out of place are left out, and XML lines are skipped.
    template <class TRoot = TInformation>
    static TRoot ParseTextResponse(const QStringList& lines);
};

} // namespace norvel
