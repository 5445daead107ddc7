#include "localserver/export/Export.h"
#include "platform/Error.h"
#include "platform/Files.h"

#include <QDir>
#include <QFile>

namespace norvel::localserver {

void WriteGuessedReadings(const TNetwork& network, const QString& folder) {
    const QString path = QDir(folder).filePath(kGuessedReadingsFile);
    if (network.GuessedReadings.empty()) {
        QFile::remove(path);
        return;
    }
    // The names hold no comma, quote or line break: those became wide forms when the feed was read.
    QByteArray rows = "table_name,field_name,language,translation,field_value\n";
    for (const TGuessedReading& guess : network.GuessedReadings)
        rows += "stops,stop_name,ja-Hrkt," + guess.Reading.toUtf8() + ',' + guess.Name.toUtf8() + '\n';
    if (!WriteFileBytes(path, rows))
        throw TError("cannot write " + path);
}

} // namespace norvel::localserver
