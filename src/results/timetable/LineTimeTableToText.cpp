#include "results/timetable/LineTimeTableToText.h"

#include "foundation/text/CommaText.h"
#include "platform/Files.h"
#include "results/print/PrnFile.h"
#include "results/timetable/StopTable.h"
#include "server/net/ServerErrors.h"

namespace norvel {
namespace {

QString StatusField(TTrainStatus status) {
    if (status == TTrainStatus::Own)
        return "2";
    return status == TTrainStatus::Other ? "1" : "0";
}

} // namespace

TLineTimeTableToText::TLineTimeTableToText(const TFolders& folders, const QString& fileName, const TTrainDoc& document)
    : path_(folders.InProgram(fileName)), document_(document) {}

void TLineTimeTableToText::WriteTimetable() const {
    const TStopTable table = BuildStopTable(document_);
    QStringList lines{JoinQuotedFields({OnOneLine(table.Title()), QString::number(table.Stations.size()),
                                        QString::number(table.Trains.size())}),
                      QuoteField({}), QuoteField("種別"), QuoteField("行き先")};
    for (const QString& station : table.Stations)
        lines << JoinCommaText({OnOneLine(station)});
    for (const TLineData& train : table.Trains) {
        const QStringList column = QStringList{StatusField(train.Status), train.Kind, train.BoundFor} + train.Cells;
        for (int row = 0; row < column.size(); ++row)
            lines[row + 1] += ',' + QuoteField(OnOneLine(column[row]));
    }
    RequireWritten(WriteTextLines(path_, lines), FileCreationError(path_).Message());
}

} // namespace norvel
