#pragma once

#include "platform/Error.h"
#include "platform/Files.h"

#include <QTemporaryDir>

namespace norvel {

/// A bus feed in the form of GTFS-JP, with fares of every kind that the server reads, in a temporary folder. Its
/// stops lie 1.8 km apart in a row, 駅前 to 森下, and 湖畔 4.6 km beyond; every trip runs daily.
/// - 港線 駅前 9:05, 中町 9:10, 港口 9:15: zone fares, 160 within zone Z1 (駅前, 中町) and 250 from it to Z2 (港口);
/// - 岬線 港口 9:25, 岬町 9:35: a fare of the route, 300;
/// - 丘線 岬町 9:40, 丘上 9:50, and 森線 丘上 9:55, 森下 10:05: 220 with one change within an hour, so that
///   changing at 11:10 for 12:30 costs twice;
/// - 湖線 森下 10:10, 湖畔 10:20: no fare, so priced by distance (180);
/// - 谷線 湖畔 10:30, 谷口 10:35, 谷奥 10:40: 210 for each pair that its rules name, which miss 湖畔 to 谷奥;
/// - 峠線 谷奥 10:45, 峠下 10:50, 峠上 10:55: 400 from 谷奥 to 峠上 and 500 from 峠下, which miss the first stretch.
class TFareFeed {
public:
    TFareFeed() {
        Write("agency.txt",
              "agency_id,agency_name,agency_url,agency_timezone\nkb,港町バス,https://bus.invalid,Asia/Tokyo\n");
        Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon,zone_id,location_type,parent_station\n"
                           "A,駅前,35,135.00,,1,\nA_1,駅前,35,135.00,Z1,0,A\n"
                           "B,中町,35,135.02,,1,\nB_1,中町,35,135.02,Z1,0,B\n"
                           "C,港口,35,135.04,,1,\nC_1,港口,35,135.04,Z2,0,C\n"
                           "D,岬町,35,135.06,,1,\nD_1,岬町,35,135.06,Z3,0,D\n"
                           "E,丘上,35,135.08,,1,\nE_1,丘上,35,135.08,Z4,0,E\n"
                           "F,森下,35,135.10,,1,\nF_1,森下,35,135.10,Z5,0,F\n"
                           "G,湖畔,35,135.15,,1,\nG_1,湖畔,35,135.15,Z6,0,G\n"
                           "H,谷口,35,135.17,,1,\nH_1,谷口,35,135.17,Z7,0,H\n"
                           "I,谷奥,35,135.19,,1,\nI_1,谷奥,35,135.19,Z8,0,I\n"
                           "J,峠下,35,135.21,,1,\nJ_1,峠下,35,135.21,Z9,0,J\n"
                           "K,峠上,35,135.23,,1,\nK_1,峠上,35,135.23,Z10,0,K\n");
        Write("routes.txt", "route_id,agency_id,route_short_name,route_long_name,route_type\n"
                            "r1,kb,,港線,3\nr2,kb,,岬線,3\nr4,kb,,丘線,3\nr5,kb,,森線,3\nr6,kb,,湖線,3\n"
                            "r7,kb,,谷線,3\nr8,kb,,峠線,3\n");
        Write("calendar.txt",
              "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
              "all,1,1,1,1,1,1,1,20250101,20251231\n");
        Write("trips.txt", "route_id,service_id,trip_id\nr1,all,t1\nr2,all,t2\nr4,all,t4\nr4,all,t4late\n"
                           "r5,all,t5\nr5,all,t5late\nr6,all,t6\nr7,all,t7\nr8,all,t8\n");
        Write("stop_times.txt", "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
                                "t1,9:05:00,9:05:00,A_1,1\nt1,9:10:00,9:10:00,B_1,2\nt1,9:15:00,9:15:00,C_1,3\n"
                                "t2,9:25:00,9:25:00,C_1,1\nt2,9:35:00,9:35:00,D_1,2\n"
                                "t4,9:40:00,9:40:00,D_1,1\nt4,9:50:00,9:50:00,E_1,2\n"
                                "t4late,11:00:00,11:00:00,D_1,1\nt4late,11:10:00,11:10:00,E_1,2\n"
                                "t5,9:55:00,9:55:00,E_1,1\nt5,10:05:00,10:05:00,F_1,2\n"
                                "t5late,12:30:00,12:30:00,E_1,1\nt5late,12:40:00,12:40:00,F_1,2\n"
                                "t6,10:10:00,10:10:00,F_1,1\nt6,10:20:00,10:20:00,G_1,2\n"
                                "t7,10:30:00,10:30:00,G_1,1\nt7,10:35:00,10:35:00,H_1,2\nt7,10:40:00,10:40:00,I_1,3\n"
                                "t8,10:45:00,10:45:00,I_1,1\nt8,10:50:00,10:50:00,J_1,2\nt8,10:55:00,10:55:00,K_1,3\n");
        Write("fare_attributes.txt",
              "fare_id,price,currency_type,payment_method,transfers,agency_id,transfer_duration\n"
              "z160,160,JPY,0,0,kb,\nz250,250,JPY,0,0,kb,\ncape,300,JPY,0,0,kb,\n"
              "hill,220,JPY,0,1,kb,3600\nvalley,210,JPY,0,0,kb,\npass400,400,JPY,0,0,kb,\n"
              "pass500,500,JPY,0,0,kb,\n");
        Write("fare_rules.txt", "fare_id,route_id,origin_id,destination_id,contains_id\n"
                                "z160,,Z1,Z1,\nz250,,Z1,Z2,\nz250,,Z2,Z1,\ncape,r2,,,\nhill,r4,,,\nhill,r5,,,\n"
                                "valley,r7,Z6,Z7,\nvalley,r7,Z7,Z8,\npass400,r8,Z8,Z10,\npass500,r8,Z9,Z10,\n");
    }

    void Write(const QString& name, const QByteArray& content) const {
        if (!WriteFileBytes(folder_.filePath(name), content))
            throw TError("cannot write " + name);
    }

    QString Path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
};

} // namespace norvel
