#pragma once

#include "localserver/endpoints/Endpoints.h"
#include "localserver/endpoints/LinkStore.h"
#include "localserver/export/Archives.h"

#include <atomic>

namespace norvel::localserver {

/// How one server is set up.
struct TServiceOptions {
    QString SigningText;
    QString ProgramDate; ///< of the newest program, "yyyymmdd"
    QString Origin;
    QDateTime StartTime; ///< Japan time at which the clock starts; invalid for the real time
    QString LinksFile;   ///< where the shared routes outlive the server; empty to keep them in memory
};

/// Checks each request and hands it to its endpoint. Any number of threads may ask at once.
class TService {
public:
    TService(const TNetwork& network, TServiceOptions options);

    /// Never throws: a bad request gets an answer code or an HTTP status.
    TReply Answer(const TRequest& request);
    /// Whether a request for `path` takes next to no time, as the time and the notices do, whatever it asks; a
    /// search, a timetable, a map or a download does not.
    static bool IsLight(const QString& path);

private:
    QDateTime Now() const;
    QDateTime NextStamp();
    void CheckSignature(const TRequest& request) const;
    void CheckDate(const TRequest& request) const;

    const TNetwork& network_;
    const TServiceOptions options_;
    const qint64 clockShift_; ///< milliseconds
    std::atomic<qint64> lastStamp_ = 0;
    TArchiveStore archives_;
    TLinkStore links_;
};

/// The moment at which clocks in Japan show "yyyymmddhhnnss"; invalid for any other text.
QDateTime ParseJapanTime(const QString& text);

} // namespace norvel::localserver
