#pragma once

#include "foundation/model/Checked.h"

namespace norvel {

/// One line of a service-status report.
struct TInfoDetail {
    QString DateTime; ///< yyyymmddhhnn
    QString Text;
};

/// The lines of a report.
struct TInfoDetailList : TModelList<TInfoDetail> {};

/// A service-status report about one railway line.
struct TTrafficInfoDetail {
    QString Id; ///< named in TLine::TrafficInfo
    QString LineName;
    TOptional<TInfoDetailList> InfoDetailList;
};

/// The reports of one operating company.
struct TTrafficInfoList : TModelList<TTrafficInfoDetail> {
    QString Company;
};

/// The service-status reports that concern a search result.
struct TTrafficInfoNotice : TModelList<TTrafficInfoList> {
    QString DateTime;
};

} // namespace norvel
