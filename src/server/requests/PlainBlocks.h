#pragma once

#include "foundation/collections/HashMap.h"

#include <QStringList>

#include <vector>

namespace norvel {

/// The blocks of a weather or calendar reply. Unlike in other replies, their lines are not trimmed.
struct TPlainBlocks {
    THashString Head;
    QStringList DataLines;
    std::vector<THashString> Days;
};

/// Throws TError when the head is not closed; any other unclosed block is passed over.
TPlainBlocks ReadPlainBlocks(const QStringList& lines);

/// Lines of key, TAB and value as a table.
THashString ReadKeyValueLines(const QStringList& lines);

} // namespace norvel
