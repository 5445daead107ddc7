#pragma once

#include "foundation/model/LineDetails.h"

namespace norvel {

/// The `RailKind` of a bus.
inline constexpr char kBusRailKind[] = "バス";

/// One leg of a route; also the line of a timetable header.
struct TLine {
    QString Code;
    QString GroupId; ///< ride group: it grows by one at every change
    TOptional<TStationFrom> StationFrom;
    TOptional<TStationTo> StationTo;
    QString LineName;
    QString Kind;     ///< kind of train
    QString RailKind; ///< means of transport
    QString RailKindNote;
    QString BoundFor;
    QString Distance;

    QString Fare; ///< shared by all legs of the fare group
    QString FareGroupId;
    QString BasicFare;
    TOptional<TChargeInfoList> ChargeInfoList;

    // The same without the part that the commuter pass covers.
    QString ExceptCommuterFare;
    QString ExceptCommuterFareGroupId;
    QString ExceptCommuterBasicFare;
    TOptional<TChargeInfoList> ExceptChargeInfoList;
    TOptional<TCommuterSectionInfo> CommuterSectionInfo;

    QString SectionRailId;
    QString SectionNo;
    QString SectionPalette;
    QString SectionNickname;

    TOptional<TLineTransitInfoList> LineTransitInfoList;
    TOptional<TChangeTimeList> ChangeTimeList;
    TOptional<TTransferPositionInfo> TransferPositionInfo;
    TOptional<TBlockLineCodeList> BlockLineCodeList;
    TOptional<QStringList> TrafficInfo; ///< ids of the service-status reports that concern this leg
    TExtTimetableLink ExtTimetableLink;
    QString ExitInfoKeyFrom;
    QString ExitInfoKeyTo;

    /// Time from departure to arrival, also across midnight; throws TError on a missing or malformed time.
    TTime CalcRideTime() const;

    bool IsBus() const { return RailKind == kBusRailKind; }
};

/// The legs of a route in travel order.
struct TLineList : TModelList<TLine> {};

} // namespace norvel
