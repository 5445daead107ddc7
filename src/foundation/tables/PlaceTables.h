#pragma once

#include "foundation/collections/ClassHashTables.h"
#include "platform/Folders.h"

#include <QString>

#include <vector>

namespace norvel {

/// The areas of the line map from "LineMapArea.txt": area number to the text in its pictures' names.
TStrHashTable LoadLineMapAreas(const TFolders& folders);

/// A row of the airport list: an airport or the heading of a group.
struct TAirportRow {
    QString Code;
    QString Name;
    int SortNumber = 0;
    QString Area;

    bool IsHeading() const { return Code == "9999"; }
};

/// The rows of the user data folder's "DR000000.TXT" by sort number; none when the file is missing.
std::vector<TAirportRow> LoadAirportGrid(const TFolders& folders);

} // namespace norvel
