#pragma once

#include "foundation/collections/ClassHashTables.h"
#include "foundation/text/Color.h"
#include "platform/Folders.h"

#include <QString>

#include <vector>

namespace norvel {

/// Puts the colour of each train kind of "norvelKindColor.ini" into the table; false when there is no such file.
bool LoadKindColorTable(const TFolders& folders, TIntHashTable& table);

/// The colours of the notice line.
struct TTickerColors {
    QString Name;
    TColor Text = 0;
    TColor Background = 0;
};

/// `colors` with what the folder's "norvelColors.txt" overrides.
TTickerColors LoadTickerColors(const QString& folder, TTickerColors colors);
/// The schemes of the folder's "TickerColors.txt"; of two with one name the first counts.
std::vector<TTickerColors> LoadTickerColorList(const QString& folder);

} // namespace norvel
