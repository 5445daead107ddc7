#pragma once

#include "foundation/model/TrainDoc.h"
#include "foundation/tables/PictureNames.h"
#include "platform/Folders.h"

namespace norvel {

/// What the flights file needs to offer a seat inquiry.
struct TSeatInquiry {
    std::vector<TAirline> Airlines;
    QString ReserveUrl; ///< the beginning of the inquiry's address, to which "DEP=…" is added
};

/// Writes an air timetable as text files of the user data folder. It borrows the document.
class TAirTimetableToText {
public:
    TAirTimetableToText(TFolders folders, QString itemsFileName, const TTrainDoc& document, QString headingFileName,
                        TSeatInquiry inquiry);

    /// Both throw kTraindocError on any failure, such as a flight without its departure or arrival.
    void WriteHeader() const;
    void WriteFlights() const;

private:
    TFolders folders_;
    QString itemsFileName_;
    const TTrainDoc& document_;
    QString headingFileName_;
    TSeatInquiry inquiry_;
};

/// The query of the seat inquiry of a flight, after the reservation address.
QString SeatInquiryQuery(const TAirTimeTableData& flight);

} // namespace norvel
