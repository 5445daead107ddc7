#include "maps/images/PrintMap.h"

#include "foundation/model/TrainDoc.h"
#include "platform/Error.h"

namespace norvel {

void TPrintMap::SetRoute(const TTrainDoc& result, int routeIndex) {
    *this = {};
    try {
        const TCondition& search = *result.Condition;
        Key = {search.Date->Year + search.Date->Month + search.Date->Day, search.Time->Hour + search.Time->Minute,
               search.StationFrom->Code, search.StationTo->Code};
    } catch (const TError&) {
        // An incomplete condition leaves the key empty.
    }
    Key.RouteIndex = routeIndex;
}

} // namespace norvel
