#pragma once

#include "foundation/model/TrainDoc.h"

namespace norvel {

/// The basic fare of the leg's fare group, once per group: empty for a walk and while the group equals
/// `lastGroupId`, which the caller carries from leg to leg. The group's legs are searched from `start` on.
QString GetGroupBasicFare(const TLine& leg, const TLineList& legs, int start, QString& lastGroupId);
/// The same for the fare outside the commuter pass.
QString GetGroupExceptCommuterBasicFare(const TLine& leg, const TLineList& legs, int start, QString& lastGroupId);

/// The charges of a leg; null when it has none.
const TChargeInfoList* GetLegChargeInfoList(const TLineList& legs, int index);
TChargeInfoList* GetLegChargeInfoList(TLineList& legs, int index);
/// The charges of a leg outside the commuter pass; null when it has none.
const TChargeInfoList* GetLegExceptChargeInfoList(const TLineList& legs, int index);
TChargeInfoList* GetLegExceptChargeInfoList(TLineList& legs, int index);

/// The reply's only timetable, or the first of its list with that week pattern; null when there is none.
const TTimetable* FindTimetableForWeekPattern(const TTrainDoc& document, const QString& weekPattern);

/// The minutes of a duration below one hour; 0 for any other, missing or malformed one.
int GetShortDurationMinutes(const TTime* time);
/// How many shorter transfer times can be offered for a duration: 0 to 5.
int GetDurationStepCount(const TTime* time);

/// The request key of a leg's train timetable; empty for an empty link. The first two numbers are sent as their sum.
QString BuildTimetableLinkKey(const QString& link, int first, int second, int third, int fourth);

/// Whether the code stands for a start or goal given by address or position.
bool IsPlaceholderStationCode(const QString& stationCode);
/// Whether a map can be shown for the station: a placeholder needs an outside map program (setting `CMap`).
bool CanShowMapForSelection(const QString& stationCode, const QString& stationMapProgram);

} // namespace norvel
