#pragma once

#include "foundation/model/TrainDoc.h"
#include "platform/Folders.h"

namespace norvel {

/// Which of the two bus replies a timetable comes in, and how it is titled.
enum class TBusReplyKind {
    Route = 0,   ///< a route bus (`bus_r_eng`)
    Section = 1, ///< a bus found by its stop and destination (`bus_r_eng`)
    Airport = 2, ///< an airport bus (`bus_k_eng`)
};

/// The texts of the bus day kinds "1", "2" and "4": "平日", "土曜", "休日"; empty for any other code.
QString BusWeekText(const QString& week);

/// Writes one day kind of a bus timetable as text files of the user data folder. It borrows the document.
class TBusTimetableToText {
public:
    TBusTimetableToText(TFolders folders, QString itemsFileName, const TTrainDoc& document, QString headingFileName);

    /// `week` is "1", "2" or "4". An airport bus is titled by `stopName` and `destination`, the others by the reply.
    /// Both throw kTraindocError on any failure.
    void WriteHeader(const QString& week, TBusReplyKind kind, const QString& destination = {},
                     const QString& stopName = {}) const;
    void WriteGrid(const QString& week, TBusReplyKind kind) const;

private:
    const TBusDocument& Reply(TBusReplyKind kind) const;

    TFolders folders_;
    QString itemsFileName_;
    const TTrainDoc& document_;
    QString headingFileName_;
};

} // namespace norvel
