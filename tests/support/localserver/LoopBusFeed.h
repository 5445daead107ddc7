#pragma once

#include "platform/Error.h"
#include "platform/Files.h"
#include "support/Sandbox.h"

#include <QProcess>
#include <QTemporaryDir>

namespace norvel {

/// A bus-only feed in a temporary folder, with one loop route: 環状線 runs ターミナル, 中央, 中島, 工大, 鷲別,
/// 中央 again, 駅東口, 中央 a third time and back to ターミナル, at 8:00 and 9:00 daily. `stations.txt` fixes the
/// codes: ターミナル 101, 中央 102, 中島 103, 工大 104, 鷲別 105, 駅東口 106.
class TLoopBusFeed {
public:
    TLoopBusFeed() {
        Write("agency.txt",
              "agency_id,agency_name,agency_url,agency_timezone\nlb,環町バス,https://bus.invalid,Asia/Tokyo\n");
        Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\n"
                           "T,ターミナル,42.32,140.97\nC,中央,42.33,140.98\nN,中島,42.34,141.00\n"
                           "K,工大,42.36,141.02\nW,鷲別,42.37,141.04\nE,駅東口,42.34,140.99\n");
        Write("stations.txt", "stop_id,code\nT,101\nC,102\nN,103\nK,104\nW,105\nE,106\n");
        Write("routes.txt", "route_id,agency_id,route_short_name,route_long_name,route_type\nring,lb,,環状線,3\n");
        Write("calendar.txt",
              "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
              "all,1,1,1,1,1,1,1,20250101,20251231\n");
        Write("trips.txt", "route_id,service_id,trip_id,direction_id\nring,all,r8,0\nring,all,r9,0\n");
        QByteArray times = "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n";
        const char* calls[][2] = {{"T", "00"}, {"C", "03"}, {"N", "10"}, {"K", "20"}, {"W", "30"},
                                  {"C", "40"}, {"E", "45"}, {"C", "48"}, {"T", "52"}};
        for (const char* trip : {"r8", "r9"}) {
            const QByteArray hour = trip[1] == '8' ? "08" : "09";
            int sequence = 0;
            for (const auto& [stop, minute] : calls) {
                const QByteArray time = hour + ':' + minute + ":00";
                times += QByteArray(trip) + ',' + time + ',' + time + ',' + stop + ',' +
                         QByteArray::number(++sequence) + '\n';
            }
        }
        Write("stop_times.txt", times);
    }

    void Write(const QString& name, const QByteArray& content) const {
        if (!WriteFileBytes(folder_.filePath(name), content))
            throw TError("cannot write " + name);
    }

    QString Path() const { return folder_.path(); }

    /// Exports the feed's tables into `folder`, as a user does before serving it. Throws TError.
    void ExportTo(const QString& folder) const {
        QProcess server;
        server.start(SuiteFolder() + "/norvel-server", {"export", "--network", Path(), "--out", folder});
        if (!server.waitForFinished(120'000) || server.exitCode() != 0)
            throw TError("the export failed: " + QString::fromUtf8(server.readAllStandardError()));
    }

private:
    QTemporaryDir folder_;
};

} // namespace norvel
