#pragma once

#include "results/html/TimetablePages.h"
#include "timetables/station/StationTimetable.h"

namespace norvel {

/// The two places that show a station timetable, each with files of its own. The numbers tell the ticker which
/// board file to read.
enum class TTimetableOwner { MainPage = 1, Window = 2 };

/// The files through which one owner shows, prints and hands on a station timetable. Writing throws TError.
class TTimetableFiles {
public:
    TTimetableFiles(TFolders folders, TTimetableOwner owner) : folders_(std::move(folders)), owner_(owner) {}

    /// Writes the day's heading and items files in both notations, for the printer and for the screen.
    void WriteTextFiles(const TStationTimetable& timetable, TDayKind day);
    void WriteBoardFile(const TStationTimetable& timetable, TNotation notation, TDayKind day) const;

    /// What was written last.
    TTimetableSource PrintSource(TNotation notation) const { return Source(notation, {}); }
    TTimetableSource ScreenSource(TNotation notation) const { return Source(notation, "Disp"); }

    QString PagePath(TNotation notation) const;
    QString LegendPath() const;
    QString NoServicePath() const;

private:
    TTimetableSource Source(TNotation notation, const QString& use) const;
    QString PageStem() const;

    TFolders folders_;
    TTimetableOwner owner_;
    bool hasFirstTrain_ = false;
    bool atBusStop_ = false;
};

QString BoardFileOf(TTimetableOwner owner);

} // namespace norvel
