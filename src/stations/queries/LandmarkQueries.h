#pragma once

#include "platform/Clock.h"
#include "stations/LmEntry.h"
#include "stations/db/Database.h"
#include "stations/lists/StationList.h"

// The user's landmarks. None throws. A `code` is the landmark's id or its station-column code.

namespace norvel {

/// One line of a landmark list.
struct TLandmarkRow {
    QString Id;
    QString Name;
    QString Access; ///< "桜木町駅8分,みなとみらい駅10分"
};
/// The landmarks valid at the date ("yyyymmdd"), highest order first; nothing on failure.
std::optional<std::vector<TLandmarkRow>> ListLandmarks(const TDatabase& database, const QString& date);
/// The line that a list shows while it has no landmark.
TLandmarkRow SampleLandmarkRow(const TStationLists& stations);

/// The sample landmark stands by the stations of the sample network: it is offered only where the shipped station
/// table names them as it does, not on a network of one's own whose codes mean other stations or none.
bool SampleLandmarkBelongs(const TDatabase& database);

/// Completes the entry from its code or, without one, its name; it becomes the sample when there is no
/// such landmark. False on failure.
bool GetLandmark(const TDatabase& database, TLmEntry& entry);

/// These give false, having written nothing, on failure or when a numeric field holds no number.
TWriteResult InsertLandmark(const TDatabase& database, const TLmEntry& entry, const TClock& clock = {});
/// Overwrites all but the id and the order.
TWriteResult UpdateLandmark(const TDatabase& database, const TLmEntry& entry, const QString& oldName,
                            const TClock& clock = {});

/// New values for single columns; an empty one leaves its column alone.
struct TLandmarkColumns {
    QString Name = {};
    QString Station1Code = {};
    QString Order = {};
    QString TimeStamp = {};
};
bool UpdateLandmarkColumns(const TDatabase& database, const TLandmarkColumns& columns, const QString& oldName);

bool DeleteLandmark(const TDatabase& database, const QString& code);
/// Removes the landmarks of these codes, all of them or none.
TWriteResult DeleteLandmarks(const TDatabase& database, const QStringList& codes);
/// Removes those whose validity ends on or before the date.
bool DeleteExpiredLandmarks(const TDatabase& database, const QString& date);

/// The id of the stored landmark of that name.
std::optional<QString> FindLandmarkCode(const TDatabase& database, const QString& name);

/// These three answer for the sample too while the table is empty; empty when there is no such landmark.
QString GetLandmarkCodeByName(const TDatabase& database, const QString& name, bool allowSample = true);
QString GetLandmarkName(const TDatabase& database, const QString& code);
/// "latitude,longitude"; "0,0" for a landmark without a position.
QString GetLandmarkLatLong(const TDatabase& database, const QString& code);

/// 0 for an empty table, -1 on failure.
int GetMaxLandmarkCode(const TDatabase& database);
int GetMaxLandmarkOrder(const TDatabase& database);

} // namespace norvel
