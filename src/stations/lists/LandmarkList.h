#pragma once

#include <QList>

#include "stations/db/Database.h"

namespace norvel {

/// One landmark as the list holds it.
struct TLandmarkEntry {
    QString Code; ///< as it stands in a station column
    QString Name;
    QString Readings;
    QString StartDate;
    QString EndDate;
};

/// The landmarks that were valid at the date of the last load.
struct TLandmarkList {
    QList<TLandmarkEntry> Entries;

    /// The landmark's first reading; empty for an unknown name.
    QString GetLandmarkReading(const QString& name) const;
};

/// The landmark loader.
class nrv_t3_1 {
public:
    nrv_t3_1(TDatabase database, QString date) : database_(std::move(database)), date_(std::move(date)) {}

    /// The landmarks valid at the date, or the sample when there is none; nothing on failure.
    std::optional<TLandmarkList> LoadLandmarkLists() const;

private:
    TDatabase database_;
    QString date_;
};

} // namespace norvel
