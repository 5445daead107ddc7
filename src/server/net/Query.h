#pragma once

#include "foundation/collections/HashMap.h"

namespace norvel {

enum class THttpMethod { Get, Post };

/// The table as it goes on the wire, in code page 932. Only bytes that would break the request are escaped;
/// "%" and "+" stay, because callers encode some values themselves.
QByteArray BuildQuery(const THashString& params, THttpMethod method);

} // namespace norvel
