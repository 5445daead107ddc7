#pragma once

#include "native/Krn40004.h"
#include "platform/Folders.h"
#include "platform/SharedLibrary.h"

namespace norvel {

/// Makes QR code pictures with the native library, which it loads by name. Without the library every call fails.
class TQrcoder {
public:
    explicit TQrcoder(const TFolders& folders);

    /// Writes the code of `text` to `base` + ".bmp", one pixel for each module.
    bool MakeQRBitmap(const QString& text, const QString& base) const;

    /// The matrix file has one line for each row, with "1" for a dark module.
    static bool MatrixFileToBitmap(const QString& matrixPath, const QString& bitmapPath);

private:
    TSharedLibrary library_;
    decltype(IYR21853)* writeMatrix_;
};

} // namespace norvel
