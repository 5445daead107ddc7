#pragma once

#include "platform/Folders.h"

#include <QStringList>

namespace norvel {

/// Applies the built-in rules, then the user's "Permutation.txt" beside the program, and merges equal neighbouring
/// lines. Throws TError when that file exists but cannot be read.
QStringList ReduceResultText(const TFolders& folders, QStringList lines);

} // namespace norvel
