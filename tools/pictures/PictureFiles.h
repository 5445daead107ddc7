#pragma once

#include "pictures/PictureTable.h"

namespace norvel {

/// Writes the picture's file below `folder`, and beside it the twin "<file>@2x.png". A failure raises TError.
void WritePicture(const TPictureTable& table, const TPicture& picture, const QString& folder);

} // namespace norvel
