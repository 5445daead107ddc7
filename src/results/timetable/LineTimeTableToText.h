#pragma once

#include "foundation/model/TrainDoc.h"
#include "platform/Folders.h"

namespace norvel {

/// Writes the stop list of a train and its neighbours as a print file of the program folder. It borrows the document.
class TLineTimeTableToText {
public:
    TLineTimeTableToText(const TFolders& folders, const QString& fileName, const TTrainDoc& document);

    const QString& Path() const { return path_; }

    /// Throws TError.
    void WriteTimetable() const;

private:
    QString path_;
    const TTrainDoc& document_;
};

} // namespace norvel
