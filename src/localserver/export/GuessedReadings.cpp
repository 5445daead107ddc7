#include "localserver/export/Export.h"
#include "localserver/export/ExportFolder.h"
#include "platform/Error.h"
#include "platform/Files.h"

#include <QDir>
#include <QFile>

namespace norvel::localserver {

void WriteGuessedReadings(const TNetwork& network, TExportFolder& out) {
    if (network.GuessedReadings.empty()) {
        out.Retire(kGuessedReadingsFile);
        return;
    }
    // The names hold no comma, quote or line break: those became wide forms when the feed was read.
    QByteArray rows = "table_name,field_name,language,translation,field_value\n";
    for (const TGuessedReading& guess : network.GuessedReadings)
        rows += "stops,stop_name,ja-Hrkt," + guess.Reading.toUtf8() + ',' + guess.Name.toUtf8() + '\n';
    WriteDraftFile(out.Draft() + kGuessedReadingsFile, rows);
}

} // namespace norvel::localserver
