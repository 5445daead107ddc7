#pragma once

#include "foundation/model/Station.h"

#include <QStringList>

namespace norvel {

/// The airlines of a result.
struct TCompanyList {
    QStringList CompanyNames;
};

/// An air search as the server understood it.
struct TAirCondition {
    TOptional<TValidityTerm> ValidityTerm;
    TOptional<TStationFrom> StationFrom;
    TOptional<TStationTo> StationTo;
    TOptional<TDate> Date;
    TOptional<TTime> Time;
    TOptional<TPriorityOption> PriorityOption;
    TOptional<TCompanyList> CompanyList;
};

/// One flight.
struct TAirTimeTableData {
    QString LineName; ///< flight name
    QString RailKind; ///< airline
    TOptional<TStationFrom> StationFrom;
    TOptional<TStationTo> StationTo;
    QString AirTicketLink;
};

/// The flights in order.
struct TAirTimeTableDataList : TModelList<TAirTimeTableData> {};

} // namespace norvel
