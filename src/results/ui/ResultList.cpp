#include "results/ui/ResultList.h"

#include "controls/lists/ResultScrollList.h"
#include "foundation/model/TrainDoc.h"
#include "results/route/ResultRows.h"

namespace norvel {

void FillResultList(const TTrainDoc& document, TResultScrollList& list, bool passFare, TFillMode mode) {
    if (mode == TFillMode::Rebuild)
        list.Clear();
    TResultRowMaker maker(passFare);
    int number = 0;
    for (const TRoute& route : *document.RouteList) {
        const TResultRow row = maker.Next(route, list.GetRowKey(++number));
        if (mode == TFillMode::Rebuild) {
            list.BandColor = QColor(ColorToRgb(row.BandColor));
            list.AddRow(number, row.Lines, row.Key);
        } else if (number <= list.RowCount()) {
            list.UpdateRow(number, row.Lines, row.Key);
        } else {
            ThrowIndexError(number);
        }
    }
}

} // namespace norvel
