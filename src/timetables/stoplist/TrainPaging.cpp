#include "timetables/stoplist/TrainPaging.h"

#include "foundation/model/RouteRoutines.h"
#include "foundation/text/Numbers.h"

namespace norvel {

QString PagedTrainKey(const QString& key, int step) {
    const auto offset = static_cast<int>(ParseHex(key.mid(16, 4)).value_or(0));
    return BuildTimetableLinkKey(key.mid(8, 8), offset, step, kPageStep, kPageStep);
}

int SelectionAfterPaging(int selected, int oldCount, int newCount, int step) {
    const int shift = oldCount + kPageStep - newCount;
    const int moved = step < 0 ? selected + shift : selected - shift;
    if (moved >= 0 && moved < newCount)
        return moved;
    return step < 0 ? newCount - 1 : 0;
}

QString BuildResearchPrompt(const TLineData& train) {
    QString prompt = train.DepartureTime + "発、" + train.Kind + ' ' +
                     (train.BoundFor.isEmpty() ? QString() : train.BoundFor + "行き") + "で再検索します。";
    if (train.Status == TTrainStatus::Alert)
        prompt += "\r\nこの列車や便で再検索すると経路が大きく変わる場合があります。";
    return prompt;
}

} // namespace norvel
