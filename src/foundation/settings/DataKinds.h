#pragma once

#include "foundation/collections/HashMap.h"
#include "platform/Folders.h"

#include <QStringList>

namespace norvel {

inline constexpr char kDataVersionsFileName[] = "data.ini";
/// What the shipped data is, in words: who published it and which edition. The terms of use show it.
inline constexpr char kDataNoteFileName[] = "DataNote.txt";

/// The 31 kinds of shipped data, in their fixed order. The files of a kind are named "D" + code + anything.
const QStringList& DataKindCodes();

/// The user's "data.ini": one entry "yyyymmdd,state" per kind.
QString GetDataVersionsPath(const TFolders& folders);
/// Every code with its entry, which is empty for a kind that is not installed.
THashString ReadDataVersions(const TFolders& folders);

} // namespace norvel
