#pragma once

#include "server/requests/ServerRcvs.h"

#include <vector>

namespace norvel {

/// One message of a service-status report, with its date and time as digits.
struct TJikoEntry {
    QString Text;
    QString Year;
    QString Month;
    QString Day;
    QString Hour;
    QString Minute;
};

/// The service-status report (accidents, delays) of one line.
struct JikoRecord {
    QString Line;
    QString RouteLine; ///< the name to show, when it is not empty
    QString Company;
    std::vector<TJikoEntry> Entries;
};

/// Asks for the service status of one line. The caller judges the answer code.
class TJikoInfo3 : public TServerRcvs {
public:
    /// `lineName` is the plain name; the request encodes it.
    TJikoInfo3(TServerSession& session, QString lineName, const std::stop_token& stop = {});

    void Execute() override;
    const std::vector<JikoRecord>& Records() const { return records_; }

    QString Date; ///< empty: the session's

private:
    QString lineName_;
    std::vector<JikoRecord> records_;
};

} // namespace norvel
