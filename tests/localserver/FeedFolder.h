#pragma once

#include "localserver/network/Network.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "support/Testing.h"

namespace norvel::localserver {

/// A small feed in a temporary folder: one line from 西 over 中 to 東, once a day. Tests replace its files.
class TFeedFolder {
public:
    TFeedFolder() {
        Write("agency.txt", "agency_name\n海風鉄道\n");
        Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\nw,西,34.7,135.0\nm,中,34.7,135.1\ne,東,34.7,135.2\n");
        Write("routes.txt", "route_id,route_long_name,route_type\nr,本線,2\n");
        Write("calendar.txt",
              "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
              "all,1,1,1,1,1,1,1,20250101,20251231\nwork,1,1,1,1,1,0,0,20250101,20251231\n");
        Write("trips.txt", "route_id,service_id,trip_id\nr,all,t\n");
        WriteStopTimes("t,8:00:00,8:00:00,w,1\nt,8:10:00,8:11:00,m,2\nt,8:20:00,8:20:00,e,3\n");
    }

    void Write(const QString& name, const QByteArray& content) const {
        if (!WriteFileBytes(folder_.filePath(name), content))
            throw TError("cannot write " + name);
    }

    void WriteStopTimes(const QByteArray& rows) const {
        Write("stop_times.txt",
              "trip_id,arrival_time,departure_time,stop_id,stop_sequence,pickup_type,drop_off_type\n" + rows);
    }

    QString Path() const { return folder_.path(); }
    TNetwork Load(const TFeedWarnings& warnings = {}) const { return LoadNetwork(Path(), warnings); }

private:
    QTemporaryDir folder_;
};

} // namespace norvel::localserver
