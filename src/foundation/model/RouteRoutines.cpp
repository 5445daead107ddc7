#include "foundation/model/RouteRoutines.h"

#include "foundation/text/Numbers.h"

#include <algorithm>

namespace norvel {
namespace {

constexpr int kMaxDurationSteps = 5;

QString TakeGroupFare(const TLine& leg, const TLineList& legs, int start, QString& lastGroupId, QString TLine::*groupId,
                      QString TLine::*basicFare) {
    const bool isWalk = leg.RailKind != u"移動" && leg.LineName == u"徒歩";
    if (isWalk || leg.*groupId == lastGroupId)
        return {};

    lastGroupId = leg.*groupId;
    for (int index = start; index < legs.GetCount(); ++index) {
        const TLine& member = legs[index];
        if (member.*groupId == lastGroupId && !(member.*basicFare).isEmpty())
            return member.*basicFare;
    }
    return {};
}

template <class TCharges>
auto* UnlessEmpty(TCharges& charges) {
    return charges && !charges->IsEmpty() ? charges.Get() : nullptr;
}

QString FourHexDigits(unsigned number) {
    return FormatHex(number & 0xFFFFu, 4);
}

} // namespace

QString GetGroupBasicFare(const TLine& leg, const TLineList& legs, int start, QString& lastGroupId) {
    return TakeGroupFare(leg, legs, start, lastGroupId, &TLine::FareGroupId, &TLine::BasicFare);
}

QString GetGroupExceptCommuterBasicFare(const TLine& leg, const TLineList& legs, int start, QString& lastGroupId) {
    return TakeGroupFare(leg, legs, start, lastGroupId, &TLine::ExceptCommuterFareGroupId,
                         &TLine::ExceptCommuterBasicFare);
}

const TChargeInfoList* GetLegChargeInfoList(const TLineList& legs, int index) {
    return UnlessEmpty(legs[index].ChargeInfoList);
}

TChargeInfoList* GetLegChargeInfoList(TLineList& legs, int index) {
    return UnlessEmpty(legs[index].ChargeInfoList);
}

const TChargeInfoList* GetLegExceptChargeInfoList(const TLineList& legs, int index) {
    return UnlessEmpty(legs[index].ExceptChargeInfoList);
}

TChargeInfoList* GetLegExceptChargeInfoList(TLineList& legs, int index) {
    return UnlessEmpty(legs[index].ExceptChargeInfoList);
}

const TTimetable* FindTimetableForWeekPattern(const TTrainDoc& document, const QString& weekPattern) {
    if (!document.TimetableList)
        return document.Timetable.Get();
    for (const TTimetable& timetable : *document.TimetableList) {
        if (timetable.TimetableInfo && timetable.TimetableInfo->WeekPattern == weekPattern)
            return &timetable;
    }
    return nullptr;
}

int GetShortDurationMinutes(const TTime* time) {
    return time && time->Hour == u"0" ? ParseIntOr(time->Minute, 0) : 0;
}

int GetDurationStepCount(const TTime* time) {
    return std::clamp(GetShortDurationMinutes(time), 1, kMaxDurationSteps + 1) - 1;
}

QString BuildTimetableLinkKey(const QString& link, int first, int second, int third, int fourth) {
    if (link.isEmpty())
        return {};
    const unsigned sum = static_cast<unsigned>(first) + static_cast<unsigned>(second);
    return "00000000" + link + FourHexDigits(sum) + FourHexDigits(third) + FourHexDigits(fourth);
}

bool IsPlaceholderStationCode(const QString& stationCode) {
    return stationCode == u"10900" || stationCode == u"10901";
}

bool CanShowMapForSelection(const QString& stationCode, const QString& stationMapProgram) {
    return !IsPlaceholderStationCode(stationCode) || (!stationMapProgram.isEmpty() && stationMapProgram != u"NRV");
}

} // namespace norvel
