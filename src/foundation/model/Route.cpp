#include "foundation/model/Route.h"

#include "foundation/text/Numbers.h"

namespace norvel {
namespace {

constexpr int kMinutesPerDay = 24 * 60;

} // namespace

void TTime::SetMinute(const QString& text) {
    Minute = text.size() == 1 ? '0' + text : text;
}

int TTime::ToMinutes() const {
    return static_cast<int>(RequireInt(Hour) * qint64{60} + RequireInt(Minute));
}

const TTime* TChangeTimeList::FindByType(const QString& type) const {
    const TTime* found = nullptr;
    for (const TTime& time : *this) {
        if (time.Type == type)
            found = &time;
    }
    return found;
}

TTime TLine::CalcRideTime() const {
    const TTime& departure = *StationFrom->Time;
    qint64 minutes = qint64{StationTo->Time->ToMinutes()} - departure.ToMinutes();
    if (minutes < 0)
        minutes += kMinutesPerDay;

    TTime ride;
    ride.Type = departure.Type;
    ride.Hour = QString::number(minutes / 60);
    ride.SetMinute(QString::number(minutes % 60));
    return ride;
}

void TSuggestInfo::SetCount(const QString& text) {
    Count = ParseIntOr(text, Count);
}

void TRoute::SetFare(const QString& fare, const QString& extra) {
    Fare = fare;
    FareExtra = extra;
}

void TRoute::AddCommuterFareList(TCommuterFareList list) {
    const QString key = list.Type;
    HashMapPut(CommuterFareLists, key, std::move(list));
}

const TCommuterFareList* TRoute::FindCommuterFareList(const QString& type) const {
    return HashMapFind(CommuterFareLists, type);
}

int TRoute::GetTransferCount() const {
    return static_cast<int>(qint64{RequireInt(LineList->Last().GroupId)} - RequireInt(LineList->First().GroupId));
}

} // namespace norvel
