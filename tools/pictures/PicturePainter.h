#pragma once

#include "pictures/PictureTable.h"

#include <QImage>

namespace norvel {

/// The picture's layers on a transparent image of `scale` times its size. A bad layer raises TError.
QImage PaintPicture(const TPictureTable& table, const TPicture& picture, int scale);

} // namespace norvel
