#pragma once

#include "foundation/model/Station.h"

#include <QStringList>

namespace norvel {

/// A station between the ends of a leg.
struct TLineTransitInfo {
    QString Type; ///< "skip" when the train passes without stopping
    TOptional<TStation> Station;
    TOptional<TTime> Time;
};

/// The intermediate stations of a leg, in travel order.
struct TLineTransitInfoList : TModelList<TLineTransitInfo> {
    bool Expanded = false; ///< whether the user opened the leg's stops
};

/// The transfer times at the end of a leg: "default", "specific" and "real".
struct TChangeTimeList : TModelList<TTime> {
    /// The last time of that type, or null.
    const TTime* FindByType(const QString& type) const;
};

/// The best cars to board in one train formation.
struct TTrainFormationInfo {
    QString NumberOfCarInfo;           ///< number of cars
    QStringList NumberOfCarWithNumber; ///< positions by car number
    QStringList NumberOfCarWithName;   ///< positions by name
};

/// The boarding positions of a leg, one item per formation.
struct TTransferPositionInfo : TModelList<TTrainFormationInfo> {};

/// A line code that a detour search can avoid.
struct TBlockLineCode {
    QString Code;
    bool FieldFlag = false;
};

/// The block line codes of a leg.
struct TBlockLineCodeList : TModelList<TBlockLineCode> {
    void AddBlockLineCode(const QString& code, const QString& fieldFlag) { Add({code, fieldFlag == u"true"}); }
};

/// A boundary of the part that a commuter pass covers.
struct TCommuterStation : TStationPoint {
    bool IsFrom = false; ///< sent as `stationFrom` rather than `stationTo`
};

/// The boundary stations of a leg's commuter-pass part, in the order of the reply.
struct TCommuterSectionInfo : TModelList<TCommuterStation> {
    QString GroupId;

    void AddStationFrom(TStationFrom station) { Add({std::move(station), true}); }
    void AddStationTo(TStationTo station) { Add({std::move(station), false}); }
};

/// One extra charge that the traveller can choose.
struct TChargeInfo {
    QString Default; ///< "true" on the charge that the shown fare includes
    QString ChargeType;
    QString Charge;

    bool IsDefault() const { return Default == u"true"; }
};

/// The extra charges of one ride group.
struct TChargeInfoList : TModelList<TChargeInfo> {
    QString GroupId;
};

/// The link from a leg to its train timetable.
struct TExtTimetableLink {
    QString Key;
    QString Link;
};

} // namespace norvel
