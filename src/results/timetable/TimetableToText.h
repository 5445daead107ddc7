#pragma once

#include "foundation/model/TrainDoc.h"
#include "platform/Folders.h"

namespace norvel {

/// The failure of a timetable that cannot be written.
inline constexpr char kTraindocError[] = "Traindocエラー";

/// What a timetable page or window tells when a reply lacks what it needs.
inline constexpr char kUnreadableTimetableMessage[] = "結果が取得できませんでした。";

/// The note of a train that starts at the timetable's station.
inline constexpr char kFirstTrainNote[] = "始発";

/// Writes a station timetable as text files of the user data folder. It borrows the document.
class TTimetableToText {
public:
    TTimetableToText(TFolders folders, QString itemsFileName, const TTrainDoc& document, QString headingFileName);

    /// These take "平日", "土曜" or "休日", and throw kTraindocError on any failure.
    void WriteHeader(const QString& weekPattern) const;
    void WriteCompactGrid(const QString& weekPattern) const;
    void WriteFullGrid(const QString& weekPattern) const;

private:
    void Write(const QString& fileName, const QString& weekPattern,
               const std::function<QStringList(const TTimetable&)>& makeLines) const;

    TFolders folders_;
    QString itemsFileName_;
    const TTrainDoc& document_;
    QString headingFileName_;
};

int GetMaxTrainsPerHour(const TTimetable& timetable);

/// Whether one of the trains starts at the station.
bool HasFirstTrain(const TTimetable& timetable);

/// Whether the timetable is a bus stop's, whose headings call it no station and its buses no trains.
bool IsBusTimetable(const TTimetableInfo& info);

/// The name that headings give the timetable's place: "東京駅", but a bus stop by its name alone.
QString PlaceNameOf(const TTimetableInfo& info);

} // namespace norvel
